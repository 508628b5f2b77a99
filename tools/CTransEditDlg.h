#pragma once

#include "db/LockPatience.h"
#include "tools/TransEditFields.h"

#include <QDialog>
#include <functional>
#include <map>

class PasteGatedLineEdit;
class PasteGatedTextEdit;
class QLineEdit;
class QPlainTextEdit;
namespace zdb3 { class Question; }

// The question editor dialog: every text of one question in one window. OK stamps the
// question's times and saves it on a connection of its own, waiting off the UI thread while
// another program holds the database (the learner may give the wait up); while the database
// stays in use the dialog stays open with what was typed. A value too long to lay out is shown
// by its head, read-only, and kept whole: OK stores it as it was unless the learner emptied
// its field; a paste too long to lay out is taken so, and one past the value limit is refused
// with the limit's message, the field as it was. Windows open it through EditAndSave.
class CTransEditDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 225 };
    enum ControlId {
        IDC_QUESTION = 1208,
        IDC_ANSWER1 = 1023, // 1023-1027
        IDC_PRONOUNCE1 = 1028, // 1028-1032
        IDC_HINT = 1101,
        IDC_SOUND_FILE = 1033,
        IDC_URL = 1289,
        IDC_CHOOSE_SOUND = 1342,
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
    };
    // The commands of the text fields' own menu.
    enum EditCommand { ID_EDIT_COPY = 137, ID_EDIT_UNDO = 138, ID_EDIT_CUT = 139, ID_EDIT_PASTE = 140, ID_EDIT_DELETE = 141 };

    // What became of an edit: cancelled, saved, or accepted but not saved.
    enum class EditOutcome { Cancelled, Saved, SaveFailed };

    // Chooses a file for the sound file field, starting at a path; false when cancelled.
    using SoundFileChooser = std::function<bool(QWidget *owner, const QString &start, QString &chosen)>;

    // The question must outlive the dialog; its handle names the database. Chosen sound files
    // are stored relative to voiceFolder (the study program's voice folder). A save waits for
    // another program's lock up to savePatienceMsec in all.
    CTransEditDlg(zdb3::Question &question, const QString &voiceFolder, QWidget *parent = nullptr,
                  int savePatienceMsec = kWritePatienceMsec);

    // Reads the question (its qid, in the database of its handle) whole and afresh, waiting
    // in the same way, then edits it in the dialog. Saved: question holds what was stored,
    // read and written through its own handle from then on. SaveFailed: the failure was
    // reported ("データベースの書き込みに失敗しました。") and the stored question stays as it
    // was. Cancelled: nothing was stored, the learner cancelled or the question could not be
    // read (told to the learner). What every window that edits a question does.
    static EditOutcome EditAndSave(zdb3::Question &question, const QString &voiceFolder, QWidget *parent,
                                   int patienceMsec = kWritePatienceMsec);

    TransEditFields Fields() const;
    void SetFields(const TransEditFields &fields);

    // Replaces the file chooser (tests choose without a window of their own).
    void SetSoundFileChooser(SoundFileChooser chooser) { chooseSoundFile_ = std::move(chooser); }

    // The command of the fields' menu, on the field that opened it last.
    void OnEditCommand(int command);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ShowFieldMenu(QWidget *field, const QPoint &pos);
    void OnChooseSound();
    // Every paste and drop into a field passes here before the field takes any of it.
    bool AdmitPaste(QWidget *field, const QString &pasted);
    bool IsHeadOnly(const QWidget *field) const { return headOnlyValues_.count(field) != 0; }
    // Shows a value in a one-line field or a text area, by its head when it is too long to lay out.
    void ShowLine(QLineEdit *field, const QString &value);
    void ShowText(QPlainTextEdit *field, const QString &value);
    // The value a field stands for: the one kept whole while it shows only the head.
    QString LineValue(const QLineEdit *field) const;
    QString TextValue(const QPlainTextEdit *field) const;
    // Delete or Backspace with all of a head-only field selected empties it, which is then
    // edited as any other.
    bool ClearHeadOnlyField(QObject *watched, const QKeyEvent *event);
    // Saves the edited question; false while the dialog is to stay open.
    bool Save(zdb3::Question &edited);

    zdb3::Question &question_;
    QString voiceFolder_;
    PasteGatedTextEdit *questionEdit_ = nullptr;
    PasteGatedLineEdit *answerEdits_[TransEditFields::kAnswerSlots] = {};
    PasteGatedLineEdit *pronounceEdits_[TransEditFields::kAnswerSlots] = {};
    PasteGatedTextEdit *hintEdit_ = nullptr;
    PasteGatedLineEdit *soundEdit_ = nullptr;
    PasteGatedLineEdit *urlEdit_ = nullptr;
    QWidget *menuField_ = nullptr;
    // The values, as stored, of the fields that show only their head.
    std::map<const QWidget *, QString> headOnlyValues_;
    SoundFileChooser chooseSoundFile_;
    int savePatienceMsec_;
    bool saveFailed_ = false;
};
