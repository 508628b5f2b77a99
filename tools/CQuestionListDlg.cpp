/*
 * Shows a given list of questions as a laid-out listing that the learner can edit, search, hear
 * and look up line by line. The window is built at once, but its first show runs Open, which
 * restores the saved size and spacing and calls Load. Load reads every question into
 * QuestionListModel under a read snapshot; if another program holds the database, a note takes the
 * place of the lines and a single-shot timer runs LoadOnceFree until a read succeeds. Fill lays
 * the listing out again only when the spacing or the blank-line choice differs from the last
 * layout. Edits made here or in the search window pass through ShowStored, which keeps them in
 * edited_ and renews their lines.
 */
#include "tools/CQuestionListDlg.h"

#include "db/LockPatience.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/RowLoading.h"
#include "platform/ControlIds.h"
#include "platform/FontSubstitution.h"
#include "platform/PlatformResources.h"
#include "tools/CSearchDlg.h"
#include "tools/CTransEditDlg.h"
#include "tools/QuestionContextMenuPopup.h"
#include "tools/QuestionContextMenuPort.h"
#include "tools/QuestionListModel.h"
#include "tools/UniformLineView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// The smallest window allowed; Open also raises a saved size below it to these values.
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 400;

// One fixed-spacing radio: its control and button id, its label, and the spacing a click applies.
struct SpacingRadio
{
    int id;
    const char16_t *text;
    int spacing;
};

// In the order they stand in the window.
constexpr SpacingRadio kSpacingRadios[] = {
    {CQuestionListDlg::IDC_SPACING_4, u"4", 4},
    {CQuestionListDlg::IDC_SPACING_32, u"32", 32},
    {CQuestionListDlg::IDC_SPACING_64, u"64", 64},
    {CQuestionListDlg::IDC_SPACING_128, u"128", 128},
};

QPushButton *NewButton(QWidget *parent, const QString &text, int id)
{
    auto *button = new QPushButton(text, parent);
    // Not auto-default, so moving the focus to a button does not make it the one Enter presses.
    button->setAutoDefault(false);
    ControlIds::Assign(button, id);
    return button;
}

QFont ListingFont()
{
    // The listing lines up its columns by counting half-width columns, so it needs a
    // font in which a Japanese character is exactly two of them.
    QFont font(FontSubstitution::Resolve(QStringLiteral("ＭＳ ゴシック")));
    font.setPixelSize(14);
    // The fixed-pitch flag and the monospace hint steer Qt's font matching to a fixed-pitch face
    // if the resolved family is not installed.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

// Shown in place of the lines while the read snapshot cannot be taken; kFailedNote is shown when
// the model cannot load the questions.
const QString CQuestionListDlg::kWaitNote =
    QStringLiteral("他のプログラムがデータベースを使用中です。問題の一覧は、使用が終わりしだい表示します...");
const QString CQuestionListDlg::kFailedNote = QStringLiteral("問題の一覧を読み込めませんでした。");

CQuestionListDlg::CQuestionListDlg(sqliteplus::StatementPtr handle, std::vector<int> qids, const QString &setName,
                                   QuestionContextMenuPort &port, const QString &voiceFolder, QWidget *parent)
    : QDialog(parent)
    , handle_(std::move(handle))
    , qids_(std::move(qids))
    , setName_(setName)
    , port_(port)
    , voiceFolder_(voiceFolder)
{
    setWindowTitle(QStringLiteral("問題＆解答ぷれびゅー"));
    setMinimumSize(kMinWidth, kMinHeight);
    setSizeGripEnabled(true);
    BuildControls();
    // Each failed Load starts this timer again, so retries come once per interval until one read
    // succeeds.
    loadRetry_.setSingleShot(true);
    loadRetry_.setInterval(kRetryIntervalMsec);
    connect(&loadRetry_, &QTimer::timeout, this, &CQuestionListDlg::LoadOnceFree);
}

void CQuestionListDlg::BuildControls()
{
    // The frame first, so that the controls drawn inside it stand above it.
    spacingGroup_ = new QGroupBox(QStringLiteral("列の間隔"), this);
    ControlIds::Assign(spacingGroup_, IDC_SPACING_GROUP);

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    // Hidden until ShowNotRead; LayOutControls makes room above the list only while the note is
    // shown.
    note_->hide();

    model_ = new QuestionListModel(this);
    // Every line is as high as the others: the view keeps nothing per line and draws only
    // the lines on screen, whatever the number of lines.
    list_ = new UniformLineView(this);
    ControlIds::Assign(list_, IDC_LIST);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setModel(model_);
    // The key filter handles Copy on the list; context-menu events arrive on the viewport, so the
    // viewport is filtered as well.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { OnEdit(); });

    closeButton_ = NewButton(this, QStringLiteral("閉じる(&X)"), IDCLOSE_BUTTON);
    speakButton_ = NewButton(this, QStringLiteral("発音(&P)"), IDC_SPEAK_BUTTON);
    searchButton_ = NewButton(this, QStringLiteral("検索(&F)..."), IDC_SEARCH_BUTTON);
    editButton_ = NewButton(this, QStringLiteral("編集(&E)..."), IDC_EDIT_BUTTON);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(speakButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnSpeak);
    connect(searchButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnSearch);
    connect(editButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnEdit);

    blankLine_ = new QCheckBox(QStringLiteral("１問毎に改行"), this);
    ControlIds::Assign(blankLine_, IDC_BLANK_LINE);
    // Connected to clicked, so a setChecked call from code does not run it. With the number radio
    // checked, ApplyNumber lays the listing out; the Fill after it then finds the layout already
    // current and returns.
    connect(blankLine_, &QCheckBox::clicked, this, [this] {
        if (numberRadio_->isChecked())
            ApplyNumber();
        Fill();
    });

    spacingRadios_ = new QButtonGroup(this);
    for (const SpacingRadio &radio : kSpacingRadios) {
        auto *button = new QRadioButton(QString::fromUtf16(radio.text), this);
        ControlIds::Assign(button, radio.id);
        spacingRadios_->addButton(button, radio.id);
        const int spacing = radio.spacing;
        // Each radio captures its own spacing in the lambda.
        connect(button, &QRadioButton::clicked, this, [this, spacing] { ApplySpacing(spacing); });
    }
    numberRadio_ = new QRadioButton(QStringLiteral("数値指定"), this);
    ControlIds::Assign(numberRadio_, IDC_SPACING_NUMBER);
    spacingRadios_->addButton(numberRadio_, IDC_SPACING_NUMBER);
    // Focusing the field also reaches eventFilter's FocusIn branch, which applies the same number
    // again; Fill skips that repeat.
    connect(numberRadio_, &QRadioButton::clicked, this, [this] {
        ApplyNumber();
        spacingEdit_->setFocus(Qt::OtherFocusReason);
    });

    spacingEdit_ = new QLineEdit(this);
    ControlIds::Assign(spacingEdit_, IDC_SPACING_EDIT);
    spacingEdit_->installEventFilter(this);
    // Each edit of the field lays the listing out again. Writes from code wrap setText in a
    // QSignalBlocker to keep this from firing.
    connect(spacingEdit_, &QLineEdit::textChanged, this, [this] { ApplyNumber(); });

    bestFitButton_ = NewButton(this, QStringLiteral("最適値(&A)"), IDC_BEST_FIT);
    connect(bestFitButton_, &QPushButton::clicked, this, &CQuestionListDlg::OnBestFit);
}

void CQuestionListDlg::showEvent(QShowEvent *event)
{
    // opening_ limits Open to the first show, and it runs before the base handler so size, title
    // and lines are set before the window appears.
    if (opening_)
        Open();
    QDialog::showEvent(event);
}

void CQuestionListDlg::Open()
{
    EnsurePlatformResources();
    setWindowIcon(QIcon(QStringLiteral(":/platform/app-icon-235.png")));
    // Example: a saved size of 500×300 opens at 600×400.
    resize(std::max(settings_.width, kMinWidth), std::max(settings_.height, kMinHeight));
    list_->setFont(ListingFont());
    setWindowTitle(QStringLiteral("%1 [%2] - 問題一覧").arg(setName_, QString::number(qids_.size())));
    // Checked at every opening; the choice is not part of the settings.
    blankLine_->setChecked(true);
    // Remembers the request for a best fit, so that LoadOnceFree can compute it again if Load had
    // to wait and the fit below measured no questions.
    fitOnLoad_ = settings_.periodSize < 0;
    Load();
    if (settings_.periodSize < 0) {
        OnBestFit();
    } else {
        {
            // The field is written quietly, so ApplyNumber runs exactly once, below.
            const QSignalBlocker quiet(spacingEdit_);
            spacingEdit_->setText(QString::number(settings_.periodSize));
        }
        ApplyNumber();
        CheckNumberRadioOnly();
    }
    // Cleared last, so the resizes made while opening are not saved as the learner's size.
    opening_ = false;
}

void CQuestionListDlg::Load()
{
    ReadSnapshot snapshot(*handle_->GetConnection(), kReadPatienceMsec);
    // The note stays up and the timer retries; listRead_ stays false, which keeps Fill from laying
    // anything out.
    if (!snapshot.Taken()) {
        ShowNotRead(kWaitNote);
        loadRetry_.start();
        return;
    }
    // Laid out once the spacing is chosen, right after.
    filledSpacing_ = kNotLaidOut;
    if (!model_->Load(qids_, handle_)) {
        // No retry is scheduled after a failed load; the failure note stays.
        ShowNotRead(kFailedNote);
        return;
    }
    // The snapshot ends once the rows are in the model, before the layout work in ShowRead and
    // Fill.
    snapshot.End();
    ShowRead();
}

// The spacing chosen meanwhile, or the best fit the opening asked for, now that the
// questions are there to measure.
void CQuestionListDlg::LoadOnceFree()
{
    Load();
    // Load failed again and has restarted the retry timer, or it showed the failure note.
    if (!listRead_)
        return;
    if (fitOnLoad_)
        OnBestFit();
    else
        Fill();
}

// Questions read in part are no list: nothing is laid out, so no line stands for one.
void CQuestionListDlg::ShowNotRead(const QString &note)
{
    listRead_ = false;
    note_->setText(note);
    note_->show();
    for (QPushButton *button : {editButton_, searchButton_, speakButton_})
        button->setEnabled(false);
    LayOutControls();
}

void CQuestionListDlg::ShowRead()
{
    listRead_ = true;
    note_->hide();
    for (QPushButton *button : {editButton_, searchButton_, speakButton_})
        button->setEnabled(true);
    LayOutControls();
}

QString CQuestionListDlg::ListNote() const
{
    // Empty once the list was read, whatever the hidden label still holds.
    return listRead_ ? QString() : note_->text();
}

void CQuestionListDlg::Fill()
{
    if (!listRead_)
        return;
    // The spacing is often applied again unchanged (a radio, then the focus of the field):
    // the same listing is not laid out twice.
    const bool blankLines = blankLine_->isChecked();
    // The layout is cached through filledSpacing_ and filledBlankLines_.
    if (spacing_ == filledSpacing_ && blankLines == filledBlankLines_)
        return;
    filledSpacing_ = spacing_;
    filledBlankLines_ = blankLines;
    model_->Layout(spacing_, blankLines);
    FitListWidth();
}

void CQuestionListDlg::FitListWidth()
{
    list_->SetWidestRow(model_->Listing().WidestLineRow());
}

void CQuestionListDlg::ApplySpacing(int spacing)
{
    spacing_ = spacing;
    Fill();
}

void CQuestionListDlg::ApplyNumber()
{
    bool ok = false;
    // Example: " 40 " gives 40; "abc" gives 0; "500" is above kMaxSpacing, so it becomes
    // kSpacingOutOfRange (10) and the field is rewritten to "10".
    int number = spacingEdit_->text().trimmed().toInt(&ok);
    if (!ok)
        number = 0;
    if (number < 0 || number > kMaxSpacing) {
        number = kSpacingOutOfRange;
        // Blocked, so rewriting the field does not call ApplyNumber again through textChanged.
        const QSignalBlocker quiet(spacingEdit_);
        spacingEdit_->setText(QString::number(number));
    }
    ApplySpacing(number);
}

void CQuestionListDlg::CheckNumberRadioOnly()
{
    // The radios share an exclusive QButtonGroup, so checking this one unchecks the fixed ones.
    numberRadio_->setChecked(true);
}

void CQuestionListDlg::OnBestFit()
{
    // Capped at kMaxSpacing so that ApplyNumber keeps it: a fit of 350 becomes 300, not the
    // out-of-range 10.
    const int fit = std::min(model_->Listing().FitWidth(), kMaxSpacing);
    {
        const QSignalBlocker quiet(spacingEdit_);
        spacingEdit_->setText(QString::number(fit));
    }
    CheckNumberRadioOnly();
    // Reads the number back from the field, so the field, the radio and spacing_ agree.
    ApplyNumber();
}

int CQuestionListDlg::LineCount() const
{
    return model_->rowCount();
}

QString CQuestionListDlg::LineText(int row) const
{
    return model_->Listing().Line(row);
}

int CQuestionListDlg::CurrentRow() const
{
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    // -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void CQuestionListDlg::SetCurrentRow(int row)
{
    list_->setCurrentIndex(model_->index(row));
}

int CQuestionListDlg::FirstVisibleRow() const
{
    // The row at the view's top-left corner; -1 when no line is there, as in an empty list.
    return list_->indexAt(QPoint(0, 0)).row();
}

int CQuestionListDlg::ActedOnRow() const
{
    if (LineCount() == 0)
        return -1;
    const int selected = CurrentRow();
    if (selected >= 0)
        return selected;
    const int firstVisible = FirstVisibleRow();
    return firstVisible >= 0 ? firstVisible : 0;
}

int CQuestionListDlg::QidOfRow(int row) const
{
    return model_->Listing().LineQid(row);
}

void CQuestionListDlg::OnEdit()
{
    const int row = ActedOnRow();
    if (row < 0)
        return;
    // Read again from the database, not from the line, so the editor starts from what is stored.
    zdb3::Question question = zdb3::LoadQuestion(handle_, QidOfRow(row));
    // A failed save leaves the question as it was read afresh for the editor: still what is stored.
    if (CTransEditDlg::EditAndSave(question, voiceFolder_, this) == CTransEditDlg::EditOutcome::Cancelled)
        return;
    ShowStored(question);
    // Renew can change the number of lines, so the row is selected again only if it still exists.
    if (row < LineCount())
        SetCurrentRow(row);
}

// The question as stored: read again, its lines would wait for another program that took
// the database since the save.
void CQuestionListDlg::ShowStored(const zdb3::Question &stored)
{
    // Kept even when the question is not listed here (an edit made in the search window), so
    // EditedQuestions reports every edit.
    edited_.insert_or_assign(stored.GetQid(), stored);
    if (std::find(qids_.begin(), qids_.end(), stored.GetQid()) == qids_.end())
        return;
    // Taken before Renew and restored after it, so the view keeps its place when the question's
    // lines change.
    const int firstVisible = FirstVisibleRow();
    model_->Renew(stored);
    FitListWidth();
    if (firstVisible >= 0 && firstVisible < LineCount())
        list_->scrollTo(model_->index(firstVisible), QAbstractItemView::PositionAtTop);
}

void CQuestionListDlg::OnSearch()
{
    if (LineCount() == 0)
        return;
    // The answer as the line shows it: the list holds what is stored (its edits included),
    // and reading it again would wait for another program holding the database.
    const QStringList answers = model_->Listing().AnswersOfLine(ActedOnRow());
    // Modal; the search window shares the database handle, the port and the voice folder.
    CSearchDlg search(handle_, port_, voiceFolder_, this);
    if (!answers.isEmpty())
        search.SetSearchText(answers.constFirst());
    search.exec();
    // Taken before the search's edits are shown, and restored after them.
    const int row = CurrentRow();
    for (const auto &edited : search.EditedQuestions())
        ShowStored(edited.second);
    if (row >= 0 && row < LineCount())
        SetCurrentRow(row);
}

void CQuestionListDlg::OnSpeak()
{
    if (LineCount() == 0)
        return;
    // With no selection this speaks the first line, not the first visible one that the edit and
    // search commands use.
    const int row = std::max(CurrentRow(), 0);
    // The answers as the line shows them, for the reason OnSearch gives.
    port_.AutoSpeak(model_->Listing().AnswersOfLine(row).join(QStringLiteral(", ")));
}

void CQuestionListDlg::ShowContextMenu(const QPoint &pos)
{
    // A right-click on a line selects it first, so ActedOnRow and the commands act on that line.
    if (const QModelIndex index = list_->indexAt(pos); index.isValid())
        list_->setCurrentIndex(index);
    QuestionContextMenuPopup popup(this);
    popup.Action(QuestionContextMenu::kSpeak)->setEnabled(port_.SpeechAvailable());
    const int row = ActedOnRow();
    // Read only to build the web dictionary items; with no line the question is empty, and
    // speaking and the dictionary menu are disabled.
    const zdb3::Question question = row >= 0 ? zdb3::LoadQuestion(handle_, QidOfRow(row)) : zdb3::Question();
    if (question.IsEmpty()) {
        popup.Action(QuestionContextMenu::kSpeak)->setEnabled(false);
        popup.WebDictMenu().setEnabled(false);
    } else {
        popup.SetWebDictItems(QuestionContextMenu::ItemsForQuestion(port_.WebDicts(), question));
    }
    const QuestionContextMenuPopup::Choice choice = popup.Exec(list_->viewport()->mapToGlobal(pos));
    // A dictionary lookup ends the handling; no command runs with it.
    if (choice.lookup) {
        port_.OpenWebDict(choice.lookup->word, choice.lookup->entry);
        return;
    }
    switch (choice.command) {
    case QuestionContextMenu::kSpeak: OnSpeak(); break;
    case QuestionContextMenu::kSearch: OnSearch(); break;
    case QuestionContextMenu::kEdit: OnEdit(); break;
    case QuestionContextMenu::kStopSounds: port_.StopAllSounds(); break;
    default: break;
    }
}

bool CQuestionListDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A cell holds only the head of a long line; the line copied is the whole of it.
    if (watched == list_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (const int row = CurrentRow(); row >= 0)
            QApplication::clipboard()->setText(LineText(row));
        // Consumed even with no selection, so the view's own copy of the truncated cell never
        // runs.
        return true;
    }
    if (watched == list_->viewport() && event->type() == QEvent::ContextMenu) {
        ShowContextMenu(static_cast<QContextMenuEvent *>(event)->pos());
        return true;
    }
    // Typing into the field selects the number radio; the event is passed on so the field still
    // gets its focus.
    if (watched == spacingEdit_ && event->type() == QEvent::FocusIn) {
        CheckNumberRadioOnly();
        ApplyNumber();
    }
    return QDialog::eventFilter(watched, event);
}

void CQuestionListDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOutControls();
    // Sizes set before and during Open are not saved as the learner's choice.
    if (!opening_) {
        settings_.width = width();
        settings_.height = height();
    }
}

void CQuestionListDlg::done(int result)
{
    // Saved as a number even when it came from a fixed radio or the best fit. Example: after the
    // 64 radio, the next opening shows 64 in the field with the number radio checked and does not
    // fit again.
    settings_.periodSize = spacing_;
    QDialog::done(result);
}

void CQuestionListDlg::LayOutControls()
{
    const int cx = width();
    const int cy = height();
    // The control column is 110 wide, starting 130 from the right; the list ends 10 before it.
    const int x = cx - 130;
    int listTop = 10;
    if (!note_->isHidden()) {
        // The note wraps to the list's width and pushes the list down by its height plus 6.
        const int noteHeight = note_->heightForWidth(cx - 150);
        note_->setGeometry(10, 10, cx - 150, noteHeight);
        listTop += noteHeight + 6;
    }
    list_->setGeometry(QRect(QPoint(10, listTop), QPoint(cx - 140, cy - 10)));
    int y = 10;
    for (QPushButton *button : {closeButton_, speakButton_, searchButton_, editButton_}) {
        button->setGeometry(x, y, 110, 25);
        y += 30;
    }
    blankLine_->setGeometry(x, y, cx - 10 - x, 22);
    const int groupTop = y + 30;
    int radioTop = y + 50;
    // Example at a height that fits them: the four buttons end at y 130, the check box stands at
    // 130, the group at 160, and the five radios from 180 in steps of 28.
    for (QAbstractButton *radio : spacingRadios_->buttons()) {
        radio->setGeometry(cx - 120, radioTop, 80, 20);
        radioTop += 28;
    }
    spacingEdit_->setGeometry(cx - 115, groupTop + 160, 45, 20);
    bestFitButton_->setGeometry(cx - 115, groupTop + 188, 85, 23);
    spacingGroup_->setGeometry(x, groupTop, 110, 230);
}
