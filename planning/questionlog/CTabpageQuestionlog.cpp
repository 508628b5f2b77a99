/*
 * Builds the question history page, wires its controls and sends every menu choice through
 * RunCommand. The rows, their checks and the cached history live in list_, and model_ shows them
 * in view_. After each change, Refresh repaints counts and rows, while ListChanged redraws rows
 * that were reordered or replaced. UseContext runs before list work so that the list reads the
 * host's current learner, set, mode and ratio mode. Deleting history and copying write through
 * PatientWriteRunner on a connection of its own. The spell check installs an application-wide
 * event filter so that Escape can stop it.
 */
#include "planning/questionlog/CTabpageQuestionlog.h"

#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Question.h"
#include "planning/questionlog/CTabpageQuestionlogHost.h"
#include "planning/questionlog/QuestionCopier.h"
#include "planning/questionlog/QuestionlogListModel.h"
#include "platform/CSingleInstanceMutex.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/RandomSource.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/PatientWriteRunner.h"
#include "tools/QuestionContextMenu.h"
#include "tools/QuestionContextMenuPopup.h"
#include "tools/QuestionContextMenuPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

const QString CTabpageQuestionlog::kEditorLockName = QStringLiteral("ZelEditor7");

namespace {

const QString kAppTitle = QStringLiteral("ZEL7");
const QString kWriteFailed = QStringLiteral("データベースの書き込みに失敗しました。");
const QString kCopyFailed = QStringLiteral("問題の追加に失敗しました");
// Deltas of the count-correction commands: command kCorrectFirst + i or kWrongFirst + i applies
// kDeltas[i]. For example 172 gives +10, 178 gives 0 (which resets the corrections) and 184 gives
// -10.
constexpr std::array<int, 13> kDeltas = {10, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -10};
// Each command id of the threshold menu paired with its percent. The array order is the menu
// order, 90 down to 30, and no percent may be 0 because ThresholdOfCommand uses 0 for "not a
// threshold".
constexpr struct {
    int command;
    int percent;
} kThresholds[] = {{32830, 90}, {32829, 80}, {32828, 70}, {32831, 60}, {32832, 50}, {32833, 40}, {32834, 30}};
// Pixels at the left of column 0 where a left press toggles the row's check instead of selecting
// it.
constexpr int kIconWidth = 20;
// The spell check looks at the keyboard this often (rows).
constexpr int kSpellCheckPumpRows = 20;

// Assigns the control id and hands the control back, so creating a control and giving it its id
// fit in one expression.
template <class T>
T *WithId(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}

// The command id rides in the action's data, and ShowMenu reads it back with toInt.
QAction *AddCommand(QMenu &menu, const QString &text, int command)
{
    QAction *action = menu.addAction(text);
    action->setData(command);
    return action;
}

// Positive deltas get an explicit plus, while zero and negative deltas print as they are: 5 gives
// "+5", 0 gives "0" and -3 gives "-3".
QString DeltaText(int delta)
{
    return delta > 0 ? QStringLiteral("+%1").arg(delta) : QString::number(delta);
}

} // namespace

// The widgets must exist before ConnectControls and UseContext, since both touch the widget
// pointers. clock_ defaults to the current epoch seconds and can be replaced later through
// SetClock.
CTabpageQuestionlog::CTabpageQuestionlog(CTabpageQuestionlogHost &host, QWidget *parent)
    : QWidget(parent)
    , host_(host)
    , list_(host.Handle())
    , clock_([] { return QDateTime::currentSecsSinceEpoch(); })
    , random_(&RandomSource::Default())
{
    ControlIds::Assign(this, kDialogId);
    BuildControls();
    ConnectControls();
    UseContext();
    count_->setText(QString::number(host_.DefaultQuestionCount()));
    UpdateCheckedCount();
}

void CTabpageQuestionlog::BuildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The model asks this lambda for the time on every paint, so a clock set later through
    // SetClock still reaches it.
    model_ = new QuestionlogListModel(list_, [this] { return clock_(); }, this);
    view_ = WithId(new QTableView(this), kList);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's line height plus 6 pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setSectionsClickable(true);
    // One width per column, indexed by column up to QuestionlogList::kColumnCount, so this array
    // needs at least that many entries.
    const int widths[] = {200, 150, 60, 60, 60, 70};
    for (int column = 0; column < QuestionlogList::kColumnCount; ++column)
        view_->setColumnWidth(column, widths[column]);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filtering the viewport lets eventFilter take presses on the check icon before the view
    // changes the selection.
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_, 1);

    auto *row = new QHBoxLayout;
    checkMenu_ = WithId(new QPushButton(QStringLiteral("選択変更↓"), this), kCheckMenuButton);
    count_ = WithId(new QLineEdit(this), kCountEdit);
    // A count of 0 or an empty field is allowed here; TypedCount then falls back to the host's
    // default count.
    count_->setValidator(new QIntValidator(0, 999999, count_));
    count_->setMaximumWidth(60);
    total_ = new QLabel(this);
    QFont fixed(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    fixed.setPixelSize(13);
    total_->setFont(fixed);
    worstMenu_ = WithId(new QPushButton(QStringLiteral("正解率の低い問題を選択↓"), this), kWorstMenuButton);
    study_ = WithId(new QPushButton(QStringLiteral("選択した問題を覚える"), this), kStudyButton);
    row->addWidget(checkMenu_);
    row->addWidget(count_);
    row->addWidget(total_);
    row->addWidget(worstMenu_);
    row->addStretch(1);
    row->addWidget(study_);
    layout->addLayout(row);

    auto *checks = new QHBoxLayout;
    includeReplies_ = WithId(new QCheckBox(QStringLiteral("正解率に再回答分を含める(&B)"), this), kIncludeRepliesCheck);
    includeUnstudied_ =
        WithId(new QCheckBox(QStringLiteral("まだ学習していない問題を含める(&C)"), this), kIncludeUnstudiedCheck);
    checks->addWidget(includeReplies_);
    checks->addWidget(includeUnstudied_);
    checks->addStretch(1);
    layout->addLayout(checks);

    // Active while focus is anywhere in the page. It calls SpellCheck with its default, which asks
    // for confirmation first.
    auto *spellCheck = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9), this);
    spellCheck->setContext(Qt::WidgetWithChildrenShortcut);
    connect(spellCheck, &QShortcut::activated, this, [this] { SpellCheck(); });
}

void CTabpageQuestionlog::ConnectControls()
{
    // Each click builds a fresh menu, and the chosen command goes through RunCommand.
    connect(checkMenu_, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        FillCheckMenu(menu);
        ShowMenu(menu, checkMenu_);
    });
    connect(worstMenu_, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        FillWorstMenu(menu);
        ShowMenu(menu, worstMenu_);
    });
    // Ticking stores ratio mode 2 (both reply kinds) and unticking stores 0. UseContext then
    // rereads the stored mode into the list, and RowsChanged repaints the counts and ratios
    // without reordering rows.
    connect(includeReplies_, &QCheckBox::clicked, this, [this](bool checked) {
        host_.StoreCorrectRateMode(checked ? 2 : 0);
        UseContext();
        model_->RowsChanged();
    });
    connect(study_, &QPushButton::clicked, this, [this] { host_.StartStudy(); });
    connect(view_, &QWidget::customContextMenuRequested, this, &CTabpageQuestionlog::ShowContextMenu);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { EditFocused(); });
    // Sorting reorders rows, so the whole list is redrawn; the checks follow their questions to
    // their new rows inside SortBy.
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        UseContext();
        list_.SortBy(column);
        model_->ListChanged();
        UpdateCheckedCount();
    });
}

void CTabpageQuestionlog::UseContext()
{
    // SetContext drops cached histories when learner, set or mode changed. Modes 1 and 2 both show
    // the box ticked.
    const int mode = host_.CorrectRateMode();
    list_.SetContext(host_.Context(), mode);
    includeReplies_->setChecked(mode == 1 || mode == 2);
}

// Reload empties the checks and reads the set's ids again. The first row becomes current only when
// the set has any rows.
void CTabpageQuestionlog::ReloadList()
{
    UseContext();
    list_.Reload();
    model_->ListChanged();
    UpdateCheckedCount();
    if (list_.Count() > 0)
        view_->setCurrentIndex(model_->index(0, 0));
}

void CTabpageQuestionlog::ClearList()
{
    list_.Clear();
    model_->ListChanged();
}

void CTabpageQuestionlog::UpdateCheckedCount()
{
    // CheckedCount leaves out checked rows whose question is empty, and the label shows the host's
    // usable question count.
    count_->setText(QString::number(list_.CheckedCount()));
    total_->setText(QStringLiteral("/ %1").arg(host_.QuestionCount()));
}

bool CTabpageQuestionlog::GetCheckedQuestions(std::vector<int> &out) const
{
    out = list_.CheckedQids();
    return !out.empty();
}

// Used after checks or counts change without reordering: the count line and the visible rows are
// repainted.
void CTabpageQuestionlog::Refresh()
{
    UpdateCheckedCount();
    model_->RowsChanged();
}

int CTabpageQuestionlog::TypedCount() const
{
    // Text that does not parse, or is 0, gives 0 here. For example "" and "abc" both fall back to
    // DefaultQuestionCount.
    const int typed = count_->text().toInt();
    return typed > 0 ? typed : host_.DefaultQuestionCount();
}

void CTabpageQuestionlog::ShowMenu(QMenu &menu, QWidget *button)
{
    // The menu opens under the button's bottom-left corner and blocks until closed; a dismissed
    // menu returns null and runs nothing.
    const QAction *chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen)
        RunCommand(chosen->data().toInt());
}

void CTabpageQuestionlog::FillCheckMenu(QMenu &menu)
{
    AddCommand(menu, QStringLiteral("正解率の低い問題をチェック(&W)"), kCheckWeakest);
    AddCommand(menu, QStringLiteral("前回間違えた問題をチェック(&L)"), kCheckLastMistakes);
    AddCommand(menu, QStringLiteral("ランダムにN問チェック(&R)"), kCheckRandom);
    AddCommand(menu, QStringLiteral("チェックを反転(&I)"), kInvertChecks);
    AddCommand(menu, QStringLiteral("チェックを全て解除(&C)"), kClearChecks);
}

void CTabpageQuestionlog::FillWorstMenu(QMenu &menu)
{
    AddCommand(menu, QStringLiteral("低い順に &10問"), kWorst10);
    AddCommand(menu, QStringLiteral("低い順に &20問"), kWorst20);
    AddCommand(menu, QStringLiteral("低い順に &30問"), kWorst30);
    for (const auto &threshold : kThresholds) {
        AddCommand(menu, QStringLiteral("正解率 &%1% 以下を全て").arg(threshold.percent), threshold.command);
    }
}

// Maps a correction command to its delta by its offset from the range start. For example 180 is
// kCorrectFirst + 8, giving -2, and 190 is kWrongFirst + 5, giving +1; commands outside both
// 13-wide ranges give nothing.
std::optional<int> CTabpageQuestionlog::CorrectionDelta(int command)
{
    if (command >= kCorrectFirst && command < kCorrectFirst + int(kDeltas.size()))
        return kDeltas[size_t(command - kCorrectFirst)];
    if (command >= kWrongFirst && command < kWrongFirst + int(kDeltas.size()))
        return kDeltas[size_t(command - kWrongFirst)];
    return std::nullopt;
}

// A linear search over kThresholds; 0 tells RunCommand the command is not a threshold.
int CTabpageQuestionlog::ThresholdOfCommand(int command)
{
    for (const auto &threshold : kThresholds) {
        if (threshold.command == command)
            return threshold.percent;
    }
    return 0;
}

void CTabpageQuestionlog::RunCommand(int command)
{
    // The list must use the host's current context and ratio mode before any command reads or
    // writes it.
    UseContext();
    if (const std::optional<int> delta = CorrectionDelta(command)) {
        // Any matched command below kWrongFirst is in the correct-count range. The repaint happens
        // even after a failed save, because other selected rows may have been saved.
        if (!list_.CorrectCounts(SelectedRows(), command < kWrongFirst, *delta))
            ShowMessage(kWriteFailed);
        Refresh();
        return;
    }
    if (const int percent = ThresholdOfCommand(command)) {
        list_.CheckAtMost(percent);
        Refresh();
        return;
    }
    // Commands that leave the checks alone return without repainting; unknown commands are
    // ignored.
    switch (command) {
    case kCheckWeakest: list_.CheckWeakest(TypedCount()); break;
    case kWorst10: list_.CheckWeakest(10); break;
    case kWorst20: list_.CheckWeakest(20); break;
    case kWorst30: list_.CheckWeakest(30); break;
    case kCheckLastMistakes: CheckLastMistakes(); break;
    case kCheckRandom: list_.CheckRandom(TypedCount(), *random_); break;
    case kInvertChecks: list_.InvertChecks(); break;
    case kClearChecks: list_.ClearChecks(); break;
    case kSpeak: SpeakSelected(); return;
    case kSearch: Search(); return;
    case kEdit: EditFocused(); return;
    case kDeleteHistory: DeleteHistory(); break;
    case kCopyToSet: CopyToSet(); return;
    case kStopSpeech: host_.QuestionMenuPort().StopAllSounds(); return;
    default: return;
    }
    Refresh();
}

void CTabpageQuestionlog::CheckLastMistakes()
{
    // The list clears the checks only when it finds mistakes to check, so the other two outcomes
    // leave the checks as they were.
    switch (list_.CheckLastMistakes()) {
    case QuestionlogList::LastRunOutcome::NotStudied: ShowMessage(QStringLiteral("まだ学習していません。")); break;
    case QuestionlogList::LastRunOutcome::AllCorrect: ShowMessage(QStringLiteral("前回は全問正解です！")); break;
    case QuestionlogList::LastRunOutcome::Checked: break;
    }
}

void CTabpageQuestionlog::DeleteHistory()
{
    // With nothing checked, no confirmation is shown. The confirmation lists at most ten of the
    // checked questions.
    if (list_.CheckedQids().empty())
        return;
    if (QMessageBox::question(this, QStringLiteral("削除の確認"), list_.DeletionQuestion(),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const std::vector<int> qids = list_.CheckedQids();
    // The runner is given the database file and the patience, and runs the deletion on its own
    // handle. When it reports a failure, the list and the view are left unchanged.
    PatientWriteRunner runner(list_.Connection().FilePath(), writePatienceMsec_, window());
    const auto deleteHistory = [&](const sqliteplus::StatementPtr &handle) { return list_.DeleteHistory(handle, qids); };
    if (!runner.WriteOrTell(deleteHistory, kWriteFailed, [this](const QString &text) { ShowMessage(text); }))
        return;
    // Once the history rows are deleted, what the list already read of them is forgotten and the
    // rows are repainted.
    list_.ForgetReadHistory();
    Refresh();
}

void CTabpageQuestionlog::CopyToSet()
{
    // The editor keeps its own copy of the sets: nothing is added while it runs, and it
    // cannot start until the copy has ended.
    CSingleInstanceMutex editorLock;
    if (!editorLock.Acquire(kEditorLockName)) {
        ShowMessage(QStringLiteral("ZelEditor が起動しているので、編集できません"));
        return;
    }
    const std::vector<int> qids = list_.CheckedQids();
    if (qids.empty())
        return;
    int sid = -1;
    QString path;
    // The chooser is shown again until a set other than the current one is chosen; cancelling ends
    // the copy.
    for (;;) {
        if (!host_.ChooseSection(this, QStringLiteral("コピー先の問題集を選択してください。"), sid, path))
            return;
        if (sid != host_.Context().sid)
            break;
        ShowMessage(QStringLiteral("同じ問題集を指定できません。"));
    }
    // Stays -1 unless the copier ran. A negative result makes the write fail, so the message below
    // is reached only with a count.
    int copied = -1;
    PatientWriteRunner runner(list_.Connection().FilePath(), writePatienceMsec_, window());
    const auto copy = [&](const sqliteplus::StatementPtr &handle) {
        copied = QuestionCopier(handle).Copy(qids, sid);
        return copied >= 0;
    };
    if (!runner.WriteOrTell(copy, kCopyFailed, [this](const QString &text) { ShowMessage(text); }))
        return;
    // The count leaves out questions the target already held and empty ones. For example, with 5
    // checked and 2 already in the target, it shows 3.
    ShowMessage(QStringLiteral("%1 個の問題を %2 にコピーしました。").arg(copied).arg(path));
}

// Sorted because selectedRows follows the order of selection, while callers want ascending rows.
std::vector<int> CTabpageQuestionlog::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : view_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CTabpageQuestionlog::FocusedRow() const
{
    const QModelIndex current = view_->currentIndex();
    // -1 when the view has no current index.
    return current.isValid() ? current.row() : -1;
}

// The bounds check also covers -1. After a save, Forget drops the row's cached question and
// history, so the repaint shows the edited text.
void CTabpageQuestionlog::EditFocused()
{
    const int row = FocusedRow();
    if (row < 0 || row >= list_.Count())
        return;
    zdb3::Question question(host_.Handle(), list_.QidAt(row));
    if (CTransEditDlg::EditAndSave(question, host_.VoiceFolder(), this) == CTransEditDlg::EditOutcome::Cancelled)
        return;
    list_.Forget(row);
    model_->RowsChanged();
}

void CTabpageQuestionlog::Search()
{
    const std::vector<int> rows = SelectedRows();
    // The first selected row, or else the row at the top of the viewport (-1 when the view is
    // empty). Only a valid row prefills the search with its first answer.
    int row = rows.empty() ? view_->rowAt(0) : rows.front();
    CSearchDlg search(host_.Handle(), host_.QuestionMenuPort(), host_.VoiceFolder(), this);
    if (row >= 0 && row < list_.Count())
        search.SetSearchText(list_.QuestionAt(row).GetAnswer(0));
    search.exec();
}

void CTabpageQuestionlog::SpeakSelected()
{
    // Rows whose question is empty are skipped.
    for (int row : SelectedRows()) {
        const zdb3::Question &question = list_.QuestionAt(row);
        if (!question.IsEmpty())
            host_.SpeakQuestion(question);
    }
}

// Empty rows take no check. ClickIcon toggles the clicked row alone, or every selected row when
// the clicked row is among them.
void CTabpageQuestionlog::OnIconClicked(int row)
{
    if (list_.IsEmptyRow(row))
        return;
    list_.ClickIcon(row, SelectedRows());
    Refresh();
}

bool CTabpageQuestionlog::eventFilter(QObject *watched, QEvent *event)
{
    // During the spell check this filter sits on the whole application, so every Escape press sets
    // the flag the cancel callback returns, and the key is swallowed.
    if (spellChecking_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        escapePressed_ = true;
        return true;
    }
    // Only a left press within kIconWidth pixels of column 0's left edge counts. Returning true
    // keeps the view from changing the selection.
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view_->indexAt(mouse->position().toPoint());
        const QRect cell = view_->visualRect(index);
        // The icon takes the check; the selection stays as it was.
        if (index.isValid() && index.column() == 0 && mouse->button() == Qt::LeftButton
            && mouse->position().x() < cell.left() + kIconWidth) {
            OnIconClicked(index.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CTabpageQuestionlog::SpellCheck(bool ask)
{
    // Also guards against starting again from the event pumping below, while the filter and the
    // flag are in use.
    if (spellChecking_ || list_.Count() == 0)
        return;
    if (ask && QMessageBox::question(this, kAppTitle, QStringLiteral("簡易スペルチェックを開始しますか？"),
                                     QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
        return;
    spellChecking_ = true;
    escapePressed_ = false;
    qApp->installEventFilter(this);
    host_.SetStatusText(QStringLiteral("<< スペルチェック中です >>"));
    int rowsSincePump = 0;
    // The search starts on the row after the current one; with no current row, FocusedRow gives
    // -1, so it starts at row 0.
    const int found = list_.FindUnknownWord(
        FocusedRow() + 1, [this](const QString &word) { return host_.IsKnownWord(word); },
        [this, &rowsSincePump] {
            // Events are pumped every kSpellCheckPumpRows rows, so Escape can arrive and the
            // window can repaint during a long scan.
            if (++rowsSincePump >= kSpellCheckPumpRows) {
                rowsSincePump = 0;
                QCoreApplication::processEvents();
            }
            return escapePressed_;
        });
    qApp->removeEventFilter(this);
    spellChecking_ = false;
    host_.SetStatusText(QString());
    host_.UpdateGuideText();
    // A found row is selected and scrolled to. A search that ran to the end without Escape says
    // nothing was found, while an Escape ends it silently.
    if (found >= 0) {
        const QModelIndex index = model_->index(found, 0);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(index);
        view_->setFocus();
    } else if (!escapePressed_) {
        ShowMessage(QStringLiteral("スペルミスの単語が見つかりませんでした。"));
    }
}

void CTabpageQuestionlog::ShowContextMenu(const QPoint &pos)
{
    const QModelIndex clicked = view_->indexAt(pos);
    // A right click on an unselected row selects that row alone, and one on a selected row keeps
    // the whole selection.
    if (clicked.isValid() && !view_->selectionModel()->isRowSelected(clicked.row(), {}))
        view_->selectRow(clicked.row());
    const std::vector<int> rows = SelectedRows();
    // The text-dependent items use the first selected row's question; with no selection they stay
    // disabled.
    const zdb3::Question question = rows.empty() ? zdb3::Question() : list_.QuestionAt(rows.front());
    const bool hasText = !question.IsEmpty();
    const bool hasChecks = !list_.CheckedQids().empty();

    QMenu menu(this);
    AddCommand(menu, QStringLiteral("発音(&S)"), kSpeak)->setEnabled(hasText);
    AddCommand(menu, QStringLiteral("検索(&F)..."), kSearch);
    AddCommand(menu, QStringLiteral("編集(&E)..."), kEdit)->setEnabled(FocusedRow() >= 0);
    QMenu *webDicts = menu.addMenu(QStringLiteral("Web辞書で検索(&W)"));
    webDicts->setEnabled(hasText);
    if (hasText) {
        QuestionContextMenuPopup::AddWebDictItems(
            *webDicts, QuestionContextMenu::TrimmedItemsForQuestion(host_.QuestionMenuPort().WebDicts(), question));
    }
    menu.addSeparator();
    AddCommand(menu, QStringLiteral("チェックした問題の履歴を削除(&D)..."), kDeleteHistory)->setEnabled(hasChecks);
    AddCommand(menu, QStringLiteral("チェックした問題を別の問題集にコピー(&A)..."), kCopyToSet)->setEnabled(hasChecks);
    menu.addSeparator();
    QMenu *correct = menu.addMenu(QStringLiteral("正解数±(&C)"));
    QMenu *wrong = menu.addMenu(QStringLiteral("不正解数±(&I)"));
    // The item commands follow the kCorrectFirst + i and kWrongFirst + i layout that
    // CorrectionDelta decodes.
    for (size_t i = 0; i < kDeltas.size(); ++i) {
        AddCommand(*correct, DeltaText(kDeltas[i]), kCorrectFirst + int(i));
        AddCommand(*wrong, DeltaText(kDeltas[i]), kWrongFirst + int(i));
    }
    correct->setEnabled(!rows.empty());
    wrong->setEnabled(!rows.empty());
    menu.addSeparator();
    AddCommand(menu, QStringLiteral("発音停止(&P)"), kStopSpeech);

    const QuestionContextMenuPopup::Choice choice =
        QuestionContextMenuPopup::ExecMenu(menu, view_->viewport()->mapToGlobal(pos));
    // A dictionary lookup takes precedence; otherwise a non-zero command is run.
    if (choice.lookup)
        host_.QuestionMenuPort().OpenWebDict(choice.lookup->word, choice.lookup->entry);
    else if (choice.command != 0)
        RunCommand(choice.command);
}

void CTabpageQuestionlog::ShowMessage(const QString &text)
{
    QMessageBox::information(this, kAppTitle, text);
}
