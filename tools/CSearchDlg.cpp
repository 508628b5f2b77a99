/*
 * Searches the whole database for questions whose answer starts with the typed pattern and lists
 * them in a three-column table. QuestionSearch does the reading; Start reports what happened, and
 * on Found a 1 ms timer adds the rows in batches from FillStep until the search is done, ending
 * with a "..." row when it stopped over its limit. While another program holds the database, a
 * note is shown and the same text is searched again after kRetryIntervalMsec. A window opened with
 * preset text searches it by itself shortly after it is shown. Rows with kNoQuestion are markers,
 * which every command ignores; edited questions are kept in edited_ and their rows are rewritten.
 */
#include "tools/CSearchDlg.h"

#include "db/LockPatience.h"
#include "db/zdb3/RowLoading.h"
#include "platform/ControlIds.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenuPopup.h"
#include "tools/QuestionContextMenuPort.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The automatic first search runs this long after the window is shown, so the window appears
// before the search starts.
constexpr int kStartDelayMs = 50;
// Each tick appends one batch of rows, so events are handled between batches.
constexpr int kFillIntervalMs = 1;

QPushButton *NewButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    // Not auto-default, so the search button alone answers Enter.
    button->setAutoDefault(false);
    ControlIds::Assign(button, id);
    return button;
}

} // namespace

const QString CSearchDlg::kWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。検索は、使用が終わりしだい行います...");
const QString CSearchDlg::kFailedNote = QStringLiteral("検索に失敗しました。");

CSearchDlg::CSearchDlg(sqliteplus::StatementPtr handle, QuestionContextMenuPort &port, const QString &voiceFolder,
                       QWidget *parent)
    : QDialog(parent)
    , handle_(std::move(handle))
    , port_(port)
    , voiceFolder_(voiceFolder)
    , search_(handle_)
{
    setWindowTitle(QStringLiteral("全体からの検索"));
    BuildControls();
    startTimer_.setSingleShot(true);
    startTimer_.setInterval(kStartDelayMs);
    // Reads the field when the timer fires.
    connect(&startTimer_, &QTimer::timeout, this, &CSearchDlg::OnSearch);
    fillTimer_.setInterval(kFillIntervalMs);
    connect(&fillTimer_, &QTimer::timeout, this, &CSearchDlg::OnFillTick);
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(kRetryIntervalMsec);
    // Searches the text that met the lock again, not what the field now holds.
    connect(&retryTimer_, &QTimer::timeout, this, [this] { SearchFor(waitingText_); });
}

void CSearchDlg::BuildControls()
{
    textEdit_ = new QLineEdit(this);
    ControlIds::Assign(textEdit_, IDC_SEARCH_TEXT);
    auto *searchButton = NewButton(this, QStringLiteral("検索(&F)"), IDC_SEARCH_BUTTON);
    // Enter in the text searches.
    searchButton->setDefault(true);
    connect(searchButton, &QPushButton::clicked, this, &CSearchDlg::OnSearch);

    auto *explanation = new QLabel(
        QStringLiteral("解答が入力した文字で始まる問題を、データベース全体から探します。"
                       "* は任意の文字列、? は任意の 1 文字、[abc] は括弧内のどれか 1 文字に一致します（大文字と小文字は区別されます）。"),
        this);
    explanation->setWordWrap(true);

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->hide();

    results_ = new QTableWidget(0, 3, this);
    ControlIds::Assign(results_, IDC_RESULT_LIST);
    results_->setHorizontalHeaderLabels({QStringLiteral("解答"), QStringLiteral("問題"), QStringLiteral("問題集")});
    results_->setColumnWidth(0, 160);
    results_->setColumnWidth(1, 200);
    results_->setColumnWidth(2, 200);
    results_->horizontalHeader()->setStretchLastSection(true);
    results_->verticalHeader()->hide();
    results_->setShowGrid(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setWordWrap(false);
    // Context-menu events arrive on the viewport, so the viewport is filtered.
    results_->viewport()->installEventFilter(this);
    connect(results_, &QTableWidget::cellDoubleClicked, this, [this] { OnEdit(); });

    auto *webDictButton = NewButton(this, QStringLiteral("Web辞書検索↓(&W)"), IDC_WEB_DICT_BUTTON);
    auto *editButton = NewButton(this, QStringLiteral("編集(&E)"), IDC_EDIT_BUTTON);
    auto *speakButton = NewButton(this, QStringLiteral("発音(&P)"), IDC_SPEAK_BUTTON);
    auto *closeButton = NewButton(this, QStringLiteral("終了(&X)"), IDCLOSE_BUTTON);
    connect(webDictButton, &QPushButton::clicked, this, &CSearchDlg::ShowWebDictButtonMenu);
    connect(editButton, &QPushButton::clicked, this, &CSearchDlg::OnEdit);
    connect(speakButton, &QPushButton::clicked, this, &CSearchDlg::OnSpeak);
    // The close button accepts the dialog.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(textEdit_, 1);
    textRow->addWidget(searchButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(webDictButton);
    buttonRow->addWidget(editButton);
    buttonRow->addWidget(speakButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addWidget(explanation);
    layout->addWidget(note_);
    layout->addWidget(results_, 1);
    layout->addLayout(buttonRow);
    resize(600, 420);
}

void CSearchDlg::SetSearchText(const QString &text)
{
    textEdit_->setText(text);
}

QString CSearchDlg::SearchText() const
{
    return textEdit_->text();
}

void CSearchDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the dialog's own show, not one from the window system such as a restore, with preset
    // text and an empty table; this happens when the question list opens it on a line's answer.
    if (!event->spontaneous() && !SearchText().isEmpty() && results_->rowCount() == 0)
        startTimer_.start();
}

QString CSearchDlg::SearchNote() const
{
    // Empty while the note is hidden, whatever text it last held.
    return note_->isHidden() ? QString() : note_->text();
}

void CSearchDlg::OnSearch()
{
    SearchFor(SearchText());
}

void CSearchDlg::SearchFor(const QString &text)
{
    startTimer_.stop();
    fillTimer_.stop();
    retryTimer_.stop();
    // All three timers stop and the table is cleared first, so a fill or retry from an earlier
    // search cannot add rows to this one.
    results_->setRowCount(0);
    note_->hide();
    switch (search_.Start(text, kReadPatienceMsec)) {
    case QuestionSearch::Outcome::Found:
        fillTimer_.start();
        break;
    case QuestionSearch::Outcome::NothingFound:
        // The table stays empty and no note is shown.
        break;
    case QuestionSearch::Outcome::DatabaseInUse:
        // The text searched then, not what the field holds by the time the lock frees: the
        // learner asks for another one with the search button.
        waitingText_ = text;
        ShowNote(kWaitNote);
        retryTimer_.start();
        break;
    case QuestionSearch::Outcome::Failed:
        // No retry follows a failure.
        ShowNote(kFailedNote);
        break;
    }
}

void CSearchDlg::ShowNote(const QString &note)
{
    note_->setText(note);
    note_->show();
}

void CSearchDlg::OnFillTick()
{
    for (const QuestionSearchRow &row : search_.FillStep())
        AppendRow(row);
    if (search_.IsFilling())
        return;
    fillTimer_.stop();
    // Only when the search ended over its limit does a "..." marker row close the results.
    if (search_.EndedOverLimit())
        AppendMarkerRow(QStringLiteral("..."));
}

void CSearchDlg::StopFilling()
{
    startTimer_.stop();
    fillTimer_.stop();
    if (search_.Stop())
        AppendMarkerRow(QStringLiteral("<< 中止しました >>"));
}

void CSearchDlg::AppendRow(const QuestionSearchRow &row)
{
    const int index = results_->rowCount();
    results_->insertRow(index);
    WriteRow(index, row);
}

void CSearchDlg::AppendMarkerRow(const QString &text)
{
    QuestionSearchRow marker;
    // kNoQuestion marks the row as no question, so speak, edit and answer search skip it.
    marker.qid = kNoQuestion;
    marker.answers = text;
    AppendRow(marker);
}

void CSearchDlg::WriteRow(int row, const QuestionSearchRow &values)
{
    // Column order: answers, questions, set path; the qid is kept on the first cell.
    const QString texts[] = {values.answers, values.questions, values.setPath};
    for (int column = 0; column < 3; ++column)
        results_->setItem(row, column, new QTableWidgetItem(texts[column]));
    results_->item(row, 0)->setData(Qt::UserRole, values.qid);
}

int CSearchDlg::QidOfRow(int row) const
{
    const QTableWidgetItem *item = results_->item(row, 0);
    // A missing cell counts as no question.
    return item ? item->data(Qt::UserRole).toInt() : kNoQuestion;
}

int CSearchDlg::SelectedOrFirstRow()
{
    if (results_->rowCount() == 0)
        return -1;
    const QModelIndexList selected = results_->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        return selected.constFirst().row();
    // With no selection the first row is selected, so the learner sees which row the command acts
    // on.
    results_->selectRow(0);
    return 0;
}

void CSearchDlg::OnEdit()
{
    const QModelIndexList selected = results_->selectionModel()->selectedRows();
    // Editing needs a selected row; it does not fall back to the first row as speaking does.
    if (selected.isEmpty())
        return;
    const int row = selected.constFirst().row();
    const int qid = QidOfRow(row);
    if (qid == kNoQuestion)
        return;
    // The fill timer is stopped first; otherwise it would keep adding rows while the editor runs
    // its own event loop.
    StopFilling();
    zdb3::Question question = zdb3::LoadQuestion(handle_, qid);
    // A failed save leaves the question as it was read afresh for the editor: still what is stored.
    if (CTransEditDlg::EditAndSave(question, voiceFolder_, this) != CTransEditDlg::EditOutcome::Cancelled) {
        edited_.insert_or_assign(qid, question);
        // The row is rebuilt from the saved question, so it shows the edit at once.
        WriteRow(row, search_.RowOf(question));
    }
}

void CSearchDlg::OnSpeak()
{
    const int row = SelectedOrFirstRow();
    if (row < 0 || QidOfRow(row) == kNoQuestion)
        return;
    // The first column holds the answers as the row lists them.
    port_.AutoSpeak(results_->item(row, 0)->text());
}

void CSearchDlg::OnSearchAnswers()
{
    const int row = SelectedOrFirstRow();
    if (row < 0 || QidOfRow(row) == kNoQuestion)
        return;
    // Searches again for the row's answers, replacing the field's text.
    SetSearchText(results_->item(row, 0)->text());
    OnSearch();
}

void CSearchDlg::ShowContextMenu(const QPoint &pos)
{
    const int row = results_->rowAt(pos.y());
    // A right-click below the last row opens no menu.
    if (row < 0)
        return;
    results_->selectRow(row);
    QuestionContextMenuPopup popup(this);
    popup.Action(QuestionContextMenu::kSpeak)->setEnabled(port_.SpeechAvailable());
    // The dictionary items come from the search text, not from the clicked row.
    popup.SetWebDictItems(QuestionContextMenu::ItemsForWord(port_.WebDicts(), SearchText()));
    const QuestionContextMenuPopup::Choice choice = popup.Exec(results_->viewport()->mapToGlobal(pos));
    if (choice.lookup) {
        port_.OpenWebDict(choice.lookup->word, choice.lookup->entry);
        return;
    }
    switch (choice.command) {
    case QuestionContextMenu::kSpeak: OnSpeak(); break;
    case QuestionContextMenu::kSearch: OnSearchAnswers(); break;
    case QuestionContextMenu::kEdit: OnEdit(); break;
    case QuestionContextMenu::kStopSounds: port_.StopAllSounds(); break;
    default: break;
    }
}

void CSearchDlg::ShowWebDictButtonMenu()
{
    const QuestionContextMenuPopup::Choice choice = QuestionContextMenuPopup::ExecWebDictMenu(
        this, QuestionContextMenu::ItemsForWord(port_.WebDicts(), SearchText()), QCursor::pos());
    if (choice.lookup)
        port_.OpenWebDict(choice.lookup->word, choice.lookup->entry);
}

bool CSearchDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == results_->viewport() && event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent *>(event)->pos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
