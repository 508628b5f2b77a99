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
class QTreeWidgetItem;

// The chooser of a question set (or, where the caller allows it, a folder) in the folder
// tree of the database. The selected element shows its usable question count (sets only)
// and its description; the learner may also delete an element with all it holds. The
// caller sets the prompt, the element to preselect and the rule before showing it, and
// after OK reads the chosen element's id and path.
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

    CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent = nullptr);

    void SetPrompt(const QString &prompt);
    void SetRule(Rule rule) { rule_ = rule; }
    // The element selected when the dialog opens: by id, or by path when no element has
    // that id. After OK they are the chosen element's.
    void SetElement(const QString &path, int id);
    void SetNotePath(const QString &path) { notePath_ = path; }

    int ChosenId() const { return id_; }
    const QString &ChosenPath() const { return path_; }

    // Chooses the selected element when the rule allows it; a folder where a set is
    // required is refused with a message and the dialog stays.
    void accept() override;
    // Deletes the selected element (never the root) after the learner agreed, waiting for
    // another program's lock on a connection of its own while the window goes on painting.
    void DeleteSelected();
    // How long the deletion waits in all while another program holds the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void FillTree();
    void OnSelectionChanged();
    void OnItemDoubleClicked(QTreeWidgetItem *item);
    bool IsChoosable(QTreeWidgetItem *item) const;
    static bool IsSet(const QTreeWidgetItem *item);

    sqliteplus::StatementPtr handle_;
    Rule rule_ = kSetsOnly;
    int id_ = -1;
    QString path_;
    QString notePath_;
    int writePatienceMsec_ = kWritePatienceMsec;
    QLabel *prompt_;
    CMyFolderTreeCtrl *tree_;
    QLineEdit *count_;
    CExplorer1 *note_;
    QPushButton *ok_;
    QPushButton *delete_;
};
