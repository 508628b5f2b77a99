#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Statement.h"

#include <QDialog>
#include <QString>

class CExplorer1;
class CMyFolderTreeCtrl;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
struct ChooserElement;

// The chooser of a question set (or, where the caller allows it, a folder) in the folder
// tree of the database. The selected element shows its usable question count (sets only)
// and its description; the learner may also delete an element with all it holds. The
// caller sets the prompt, the element to preselect and the rule before showing it, and
// after OK reads the chosen element's id and path.
//
// Nothing it shows waits for another program's lock on the window's thread: while another
// program holds the database the tree shows what it has (the root at least), the count and
// description wait, the dialog says so, and all of it fills once the lock frees. Choosing
// and deleting read the element on a connection of their own, waiting behind a note.
class CSelectSectionDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 236;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kDeleteId = 3;
    static constexpr int kCountEditId = 1190;
    static constexpr int kPromptId = 1198;
    static constexpr int kTreeId = 1211;
    static constexpr int kNoteId = 1224;

    // What may be chosen.
    enum Rule { kSetsOnly = 0, kFoldersOnly = 1, kSetsAndFolders = 2 };

    static const QString kNotASetMessage;
    static const QString kDeleteQuestion;
    static const QString kDeleteFailedMessage;
    static const QString kNoSuchElementMessage;
    static const QString kReadFailedMessage;
    // Said in the dialog while the count and description of the selected element wait.
    static const QString kDetailsWaitNote;

    CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent = nullptr);

    void SetPrompt(const QString &prompt);
    void SetRule(Rule rule) { rule_ = rule; }
    // The element selected when the dialog opens: by id, or by path when no element has
    // that id. After OK they are the chosen element's.
    void SetElement(const QString &path, int id);
    void SetNotePath(const QString &path) { notePath_ = path; }
    // How long choosing and deleting wait in all while another program holds the database.
    void SetPatience(int msec) { patienceMsec_ = msec; }

    int ChosenId() const { return id_; }
    const QString &ChosenPath() const { return path_; }

    // Chooses the selected element when the rule allows it; a folder where a set is
    // required is refused with a message and the dialog stays, as it does when the element
    // cannot be read (told).
    void accept() override;
    // Deletes the selected element (never the root) after the learner agreed to the
    // question naming it, waiting for another program's lock on a connection of its own
    // while the window goes on painting.
    void DeleteSelected();

    // Whether the tree, or the selected element's count and description, wait for another
    // program to free the database.
    bool WaitsForDatabase() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void FillTree();
    void SelectInitialElement();
    void OnTreeRefilled();
    void OnSelectionChanged();
    // The count and description of item, read under a short read lock; while another
    // program holds the database they wait and are read again a moment later.
    void ShowDetails(QTreeWidgetItem *item);
    void ShowDatabaseWait();
    // The element as it stands now, read off the window's thread; false (the learner told
    // why) when it could not be read.
    bool ReadElement(int eid, ChooserElement &out);
    void OnItemDoubleClicked(QTreeWidgetItem *item);
    QTreeWidgetItem *SelectedItem() const;
    bool IsChoosable(QTreeWidgetItem *item) const;
    static bool IsSet(const QTreeWidgetItem *item);

    sqliteplus::StatementPtr handle_;
    Rule rule_ = kSetsOnly;
    int id_ = -1;
    QString path_;
    QString notePath_;
    int patienceMsec_ = kWritePatienceMsec;
    bool shown_ = false;
    // The element given to preselect was not in the tree yet: it is selected once the tree
    // fills, unless the learner chose another meanwhile.
    bool initialPending_ = false;
    bool detailsWait_ = false;
    QTimer *detailsRetry_;
    QLabel *prompt_;
    QLabel *databaseWait_;
    CMyFolderTreeCtrl *tree_;
    QLineEdit *count_;
    CExplorer1 *note_;
    QPushButton *ok_;
    QPushButton *delete_;
};
