/*
 * Edits one question in a form. BuildControls creates the fields once, SetFields fills them, and
 * at OK Fields reads them back into a TransEditFields. Refusal checks those fields, then they are
 * applied to a copy, and the copy is saved through PatientWriteRunner before question_ itself
 * changes. A value too long to lay out is kept whole in headOnlyValues_ while its field shows only
 * the head, read-only. LineValue and TextValue return that kept value, so OK stores it unchanged
 * unless Delete or Backspace over the whole head emptied the field. EditAndSave reads the question
 * afresh and only then opens the dialog.
 */
#include "tools/CTransEditDlg.h"

#include "platform/OkCancelButtons.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/QuestionQueries.h"
#include "platform/ControlIds.h"
#include "platform/FileDialogs.h"
#include "platform/RichEditText.h"
#include "tools/HeadOnlyField.h"
#include "tools/LongValueHead.h"
#include "tools/PasteGatedLineEdit.h"
#include "tools/PasteGatedTextEdit.h"
#include "tools/PatientWriteRunner.h"
#include "tools/TransEditSoundPath.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <optional>

namespace {

// Shown with the program's title, as every message without a caption of its own.
void ShowMessage(QWidget *owner, const QString &text)
{
    // The box runs modally with exec on the stack, so the call returns only once the learner
    // closes it.
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok, owner);
    box.exec();
}

// The default chooser: the constructor stores it in chooseSoundFile_, where SetSoundFileChooser
// may replace it. chosen holds the pick only when it returns true.
bool ChooseWithFileDialog(QWidget *owner, const QString &start, QString &chosen)
{
    // The first filter offers the supported sound types, the second every file.
    const QList<FileFilter> filters = {
        {QStringLiteral("サポートされている音声ファイル (*.wav;*.mp3;*.ogg)"), QStringLiteral("*.wav;*.mp3;*.ogg")},
        AllFilesFilter(),
    };
    return SelectFileDialog(owner, start, chosen, QString(), QStringLiteral("音声ファイルを選択してください"),
                            filters, true);
}

PasteGatedTextEdit *NewTextArea(QWidget *parent, int id)
{
    auto *edit = new PasteGatedTextEdit(parent);
    // Tab moves focus instead of being typed into the text, so Tab walks the whole form as it does
    // in the one-line fields.
    edit->setTabChangesFocus(true);
    ControlIds::Assign(edit, id);
    return edit;
}

// A one-line field holds a value up to the value limit (a letter takes at least one byte of
// it), where Qt's own maximum would cut a longer stored value silently at OK.
PasteGatedLineEdit *NewLine(QWidget *parent, int id)
{
    auto *edit = new PasteGatedLineEdit(parent);
    edit->setMaxLength(int(zdb3::kMaxValueBytes));
    ControlIds::Assign(edit, id);
    return edit;
}

// A label of the form: its name and, below it, the hint on how many lines it takes.
QLabel *NewLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// An item of the list columns is one line: a line break pasted into a one-line field
// would split it into two items when stored.
QString OneLine(QString text)
{
    // "\r\n" goes first so that a Windows line break becomes one space: "a\r\nb" gives "a b",
    // while replacing the single characters first would give "a  b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

bool HasSelection(const QWidget *field)
{
    // Only QLineEdit and QPlainTextEdit are asked; any other widget reports false, which disables
    // the menu entries that need a selection.
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->hasSelectedText();
    if (auto *area = qobject_cast<const QPlainTextEdit *>(field))
        return area->textCursor().hasSelection();
    return false;
}

bool CanUndo(const QWidget *field)
{
    if (auto *line = qobject_cast<const QLineEdit *>(field))
        return line->isUndoAvailable();
    if (auto *area = qobject_cast<const QPlainTextEdit *>(field))
        return area->document()->isUndoAvailable();
    return false;
}

QString DatabasePath(const zdb3::Question &question)
{
    // The file behind the question's handle; PatientWriteRunner opens its own connection to it, so
    // any wait for the lock happens away from that handle.
    return question.GetHandle()->GetConnection()->FilePath();
}

bool CanPaste(const QWidget *field)
{
    // A text area answers for itself; a one-line field offers Paste whenever the clipboard holds
    // non-empty text.
    if (auto *area = qobject_cast<const QPlainTextEdit *>(field))
        return area->canPaste();
    return !QApplication::clipboard()->text().isEmpty();
}

} // namespace

// The fields are filled only after BuildControls has created them; savePatienceMsec_ bounds how
// long Save waits for another program's lock.
CTransEditDlg::CTransEditDlg(zdb3::Question &question, const QString &voiceFolder, QWidget *parent,
                             int savePatienceMsec)
    : QDialog(parent)
    , question_(question)
    , voiceFolder_(voiceFolder)
    , chooseSoundFile_(ChooseWithFileDialog)
    , savePatienceMsec_(savePatienceMsec)
{
    setWindowTitle(QStringLiteral("問題の編集"));
    BuildControls();
    SetFields(TransEditFields::FromQuestion(question_));
}

CTransEditDlg::EditOutcome CTransEditDlg::EditAndSave(zdb3::Question &question, const QString &voiceFolder,
                                                     QWidget *parent, int patienceMsec)
{
    // Read on a connection of its own, so that the window never waits for the lock, and
    // whole, so that the dialog reads nothing more; read afresh, as another window or
    // program may have changed the question since its caller read it.
    std::optional<zdb3::Question> read;
    const PatientWriteRunner::Result opened =
        PatientWriteRunner(DatabasePath(question), patienceMsec, parent).Read([&](const sqliteplus::StatementPtr &handle) {
            read = zdb3::ReadWholeQuestion(handle, question.GetQid());
            // A qid that is not in the database leaves read empty and makes the callback return
            // false.
            return read.has_value();
        });
    // Any outcome but Done leaves the dialog unopened and question untouched. InUse gets the lock
    // text, every other outcome the generic read failure, and the caller gets Cancelled.
    if (opened.outcome != PatientWriteRunner::Outcome::Done) {
        ShowMessage(parent, opened.outcome == PatientWriteRunner::Outcome::InUse
                                ? QStringLiteral("問題を読み込めませんでした。\n") + PatientWriteRunner::InUseText()
                                : QStringLiteral("データの取得に失敗しました。"));
        return EditOutcome::Cancelled;
    }
    // The fresh values are joined to the caller's handle, so question keeps naming the same
    // database; the dialog then edits it in place through question_.
    question = zdb3::Question(*read, question.GetHandle());
    CTransEditDlg dialog(question, voiceFolder, parent, patienceMsec);
    if (dialog.exec() == QDialog::Accepted)
        return EditOutcome::Saved;
    // exec returns Rejected both for Cancel and for the reject that Save calls after a failed
    // write; saveFailed_ tells the two apart.
    return dialog.saveFailed_ ? EditOutcome::SaveFailed : EditOutcome::Cancelled;
}

bool CTransEditDlg::Save(zdb3::Question &edited)
{
    // The times are stamped on the copy, so a save that waits or fails leaves question_ as it was.
    edited.UpdateTimes();
    const PatientWriteRunner::Result saved =
        PatientWriteRunner(DatabasePath(question_), savePatienceMsec_, this)
            .Write([&](const sqliteplus::StatementPtr &handle, TransactionRunner &) {
                // The edited values are written through the runner's own handle, not through
                // question_'s.
                return zdb3::Question(edited, handle).Save();
            });
    switch (saved.outcome) {
    case PatientWriteRunner::Outcome::Done:
        return true;
    // InUse returns false without rejecting, so the dialog stays open with what was typed and the
    // learner may press OK again.
    case PatientWriteRunner::Outcome::InUse:
        ShowMessage(this, QStringLiteral("保存できませんでした。\n") + PatientWriteRunner::InUseText());
        return false;
    case PatientWriteRunner::Outcome::Failed:
        break;
    }
    // Reached only for Failed: the dialog closes through reject, and saveFailed_ lets EditAndSave
    // report SaveFailed instead of Cancelled.
    ShowMessage(this, QStringLiteral("データベースの書き込みに失敗しました。"));
    saveFailed_ = true;
    reject();
    return false;
}

void CTransEditDlg::BuildControls()
{
    auto *grid = new QGridLayout;
    questionEdit_ = NewTextArea(this, IDC_QUESTION);
    grid->addWidget(NewLabel(this, QStringLiteral("問題文\n（10行まで）")), 0, 0);
    grid->addWidget(questionEdit_, 0, 1, 1, 2);
    // Slot i takes grid row 1+i, with the answer in column 1 and the pronunciation in column 2.
    // The ids run on from the first ones, so slot 2 gets row 3 and ids 1025 and 1030.
    for (int i = 0; i < TransEditFields::kAnswerSlots; ++i) {
        answerEdits_[i] = NewLine(this, IDC_ANSWER1 + i);
        pronounceEdits_[i] = NewLine(this, IDC_PRONOUNCE1 + i);
        grid->addWidget(NewLabel(this, QStringLiteral("解答/発音%1").arg(i + 1)), 1 + i, 0);
        grid->addWidget(answerEdits_[i], 1 + i, 1);
        grid->addWidget(pronounceEdits_[i], 1 + i, 2);
    }
    hintEdit_ = NewTextArea(this, IDC_HINT);
    // The hint area is held at four line spacings tall, while the question area is left to grow
    // with the window.
    hintEdit_->setFixedHeight(hintEdit_->fontMetrics().lineSpacing() * 4);
    grid->addWidget(NewLabel(this, QStringLiteral("ヒント\n（３行まで）")), 6, 0);
    grid->addWidget(hintEdit_, 6, 1, 1, 2);

    soundEdit_ = NewLine(this, IDC_SOUND_FILE);
    auto *chooseButton = new QPushButton(QStringLiteral("選択"), this);
    ControlIds::Assign(chooseButton, IDC_CHOOSE_SOUND);
    // Not auto-default, so it never becomes the default button when focused, and Enter keeps
    // triggering OK.
    chooseButton->setAutoDefault(false);
    auto *soundRow = new QHBoxLayout;
    soundRow->addWidget(soundEdit_);
    soundRow->addWidget(chooseButton);
    grid->addWidget(NewLabel(this, QStringLiteral("音声ファイル")), 7, 0);
    grid->addLayout(soundRow, 7, 1, 1, 2);
    urlEdit_ = NewLine(this, IDC_URL);
    grid->addWidget(NewLabel(this, QStringLiteral("URL")), 8, 0);
    grid->addWidget(urlEdit_, 8, 1, 1, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);

    QDialogButtonBox *buttons = MakeOkCancelButtons(this);
    connect(chooseButton, &QPushButton::clicked, this, &CTransEditDlg::OnChooseSound);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Only the two text areas and the answer and pronunciation lines get the custom edit menu. All
    // fields, the sound and URL lines included, get the event filter and the paste gate below.
    QList<QWidget *> menuFields = {questionEdit_, hintEdit_};
    for (int i = 0; i < TransEditFields::kAnswerSlots; ++i)
        menuFields << answerEdits_[i] << pronounceEdits_[i];
    for (QWidget *field : menuFields) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint &pos) { ShowFieldMenu(field, pos); });
    }
    for (QWidget *field : menuFields + QList<QWidget *>{soundEdit_, urlEdit_}) {
        // Any field may show only the head of a value, which the learner may still empty.
        field->installEventFilter(this);
        const auto gate = [this, field](const QString &pasted) { return AdmitPaste(field, pasted); };
        // Every field in this list is one of the two gated kinds, so anything that is not a
        // PasteGatedLineEdit is a PasteGatedTextEdit.
        if (auto *line = qobject_cast<PasteGatedLineEdit *>(field))
            line->SetPasteGate(gate);
        else
            static_cast<PasteGatedTextEdit *>(field)->SetPasteGate(gate);
    }
    resize(560, 480);
}

TransEditFields CTransEditDlg::Fields() const
{
    TransEditFields fields;
    // A head-only field yields its kept value here, so OK never stores a head. Other one-line
    // fields are flattened by OneLine.
    fields.questionText = TextValue(questionEdit_);
    for (int i = 0; i < TransEditFields::kAnswerSlots; ++i) {
        fields.answers[size_t(i)] = LineValue(answerEdits_[i]);
        fields.pronunciations[size_t(i)] = LineValue(pronounceEdits_[i]);
    }
    fields.hint = TextValue(hintEdit_);
    fields.soundFile = LineValue(soundEdit_);
    fields.url = LineValue(urlEdit_);
    return fields;
}

void CTransEditDlg::SetFields(const TransEditFields &fields)
{
    // Each Show call sets or drops the field's entry in headOnlyValues_, so SetFields replaces the
    // form's whole head-only state.
    ShowText(questionEdit_, fields.questionText);
    for (int i = 0; i < TransEditFields::kAnswerSlots; ++i) {
        ShowLine(answerEdits_[i], fields.answers[size_t(i)]);
        ShowLine(pronounceEdits_[i], fields.pronunciations[size_t(i)]);
    }
    ShowText(hintEdit_, fields.hint);
    ShowLine(soundEdit_, fields.soundFile);
    ShowLine(urlEdit_, fields.url);
}

// A value kept whole behind its head goes back as it was: one an older build stored past the
// limit is refused at OK with the limit's message instead of being stored cut.
void CTransEditDlg::ShowLine(QLineEdit *field, const QString &value)
{
    if (LongValueHead::ShowsWhole(value)) {
        // The entry is dropped first, so a field that once held a long value reads its own text
        // again.
        headOnlyValues_.erase(field);
        field->setText(value);
        return;
    }
    headOnlyValues_[field] = value;
    HeadOnlyField::ShowHead(field, value);
}

void CTransEditDlg::ShowText(QPlainTextEdit *field, const QString &value)
{
    if (LongValueHead::ShowsWhole(value)) {
        headOnlyValues_.erase(field);
        SetRichEditTextW(field, value);
        return;
    }
    headOnlyValues_[field] = value;
    // Only the first kHeadChars characters are shown, with "\r\n" turned into the text area's
    // "\n"; the whole value stays in headOnlyValues_.
    QString head = value.left(LongValueHead::kHeadChars);
    HeadOnlyField::ShowHead(field, head.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString CTransEditDlg::LineValue(const QLineEdit *field) const
{
    const auto kept = headOnlyValues_.find(field);
    return kept == headOnlyValues_.end() ? OneLine(field->text()) : kept->second;
}

QString CTransEditDlg::TextValue(const QPlainTextEdit *field) const
{
    const auto kept = headOnlyValues_.find(field);
    return kept == headOnlyValues_.end() ? GetRichEditTextW(field, INT_MAX) : kept->second;
}

bool CTransEditDlg::AdmitPaste(QWidget *field, const QString &pasted)
{
    const FieldPaste paste = HeadOnlyField::JudgePaste(field, pasted);
    switch (paste.outcome) {
    // Taken returns true and the field inserts the paste itself; false makes the field insert
    // nothing.
    case FieldPaste::Outcome::Taken:
        return true;
    case FieldPaste::Outcome::Refused:
        // Told once the field is done with the key, the menu or the drop that brought it.
        QMetaObject::invokeMethod(
            this, [this] { ShowMessage(this, zdb3::ValueSizeLimitText()); }, Qt::QueuedConnection);
        return false;
    case FieldPaste::Outcome::KeptWhole:
        // Kept as OK would read it from the field, so that OK stores it whole.
        if (auto *line = qobject_cast<QLineEdit *>(field))
            ShowLine(line, OneLine(paste.text));
        else
            ShowText(static_cast<QPlainTextEdit *>(field), ToStoredLines(paste.text));
        return false;
    }
    // A value outside the three outcomes refuses the paste.
    return false;
}

bool CTransEditDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A key press that empties a head-only field is consumed, so the read-only field never sees
    // it; every other event goes on to the base filter.
    if (event->type() == QEvent::KeyPress && ClearHeadOnlyField(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool CTransEditDlg::ClearHeadOnlyField(QObject *watched, const QKeyEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    // The key must be Delete or Backspace on a head-only widget with its whole head selected. A
    // partial selection leaves the field read-only and the kept value in place.
    if ((event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace) || !field || !IsHeadOnly(field)
        || !HeadOnlyField::AllSelected(field))
        return false;
    // Once the kept value is gone, LineValue and TextValue read the now empty field, so OK stores
    // an empty value.
    headOnlyValues_.erase(field);
    field->setToolTip(QString());
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->clear();
        line->setReadOnly(false);
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(field)) {
        area->clear();
        area->setReadOnly(false);
    }
    return true;
}

void CTransEditDlg::accept()
{
    const TransEditFields fields = Fields();
    const QString refusal = fields.Refusal(question_);
    // A non-empty refusal keeps the dialog open with the fields and question_ unchanged.
    if (!refusal.isEmpty()) {
        ShowMessage(this, refusal);
        return;
    }
    // The question in memory changes only with the save, so that a question given up on
    // keeps what is stored.
    zdb3::Question edited = question_;
    fields.ApplyTo(edited);
    if (!Save(edited))
        return;
    // Reached only after a Done write, so question_ takes exactly the stamped values that were
    // stored.
    question_ = edited;
    QDialog::accept();
}

void CTransEditDlg::ShowFieldMenu(QWidget *field, const QPoint &pos)
{
    // Recorded so that OnEditCommand, which may also be called directly, acts on the field that
    // opened the menu last.
    menuField_ = field;
    QMenu menu(this);
    auto add = [&menu](const QString &text, int command, bool enabled) {
        QAction *action = menu.addAction(text);
        action->setData(command);
        action->setEnabled(enabled);
    };
    const bool selection = HasSelection(field);
    // A field showing only the head of its value is read-only: the menu copies from it.
    const bool editable = !IsHeadOnly(field);
    // Entries that change text are disabled on head-only fields. Copy stays enabled wherever
    // something is selected, even there.
    add(QStringLiteral("元に戻す\tCtrl+Z"), ID_EDIT_UNDO, editable && CanUndo(field));
    menu.addSeparator();
    add(QStringLiteral("切り取り\tCtrl+X"), ID_EDIT_CUT, editable && selection);
    add(QStringLiteral("コピー\tCtrl+C"), ID_EDIT_COPY, selection);
    add(QStringLiteral("貼り付け\tCtrl+V"), ID_EDIT_PASTE, editable && CanPaste(field));
    add(QStringLiteral("削除\tDel"), ID_EDIT_DELETE, editable && selection);
    if (QAction *chosen = menu.exec(field->mapToGlobal(pos)))
        OnEditCommand(chosen->data().toInt());
}

void CTransEditDlg::OnEditCommand(int command)
{
    // The head shown is not the value: it is never edited, only copied.
    if (IsHeadOnly(menuField_) && command != ID_EDIT_COPY)
        return;
    if (auto *line = qobject_cast<PasteGatedLineEdit *>(menuField_)) {
        switch (command) {
        case ID_EDIT_COPY: line->copy(); break;
        case ID_EDIT_UNDO: line->undo(); break;
        case ID_EDIT_CUT: line->cut(); break;
        // The line's paste goes through PasteThroughGate so that AdmitPaste judges it.
        case ID_EDIT_PASTE: line->PasteThroughGate(); break;
        case ID_EDIT_DELETE: line->del(); break;
        default: break;
        }
    } else if (auto *area = qobject_cast<QPlainTextEdit *>(menuField_)) {
        switch (command) {
        case ID_EDIT_COPY: area->copy(); break;
        case ID_EDIT_UNDO: area->undo(); break;
        case ID_EDIT_CUT: area->cut(); break;
        case ID_EDIT_PASTE: area->paste(); break;
        // The copy of the cursor still edits the same document, so removing its selection deletes
        // the selected text.
        case ID_EDIT_DELETE: area->textCursor().removeSelectedText(); break;
        default: break;
        }
    }
}

void CTransEditDlg::OnChooseSound()
{
    const TransEditFields fields = Fields();
    QString chosen;
    // The chooser starts from a path built from the voice folder and the field's current value;
    // cancelling leaves the field as it was.
    if (!chooseSoundFile_(this, SoundFileStartPath(voiceFolder_, fields.soundFile), chosen))
        return;
    // The pick is stored in the form StoredSoundPath gives it for the voice folder. Showing it
    // through ShowLine means an overly long path is shown by its head like any other value.
    ShowLine(soundEdit_, StoredSoundPath(voiceFolder_, chosen));
}
