#pragma once

#include "db/sqliteplus/Statement.h"

#include <QDialog>
#include <QString>

class CFolderTreeCtrl;
class QLabel;

// "問題集の選択": the tree of folders and sets, read-only, for another dialog to pick a set.
// The caller sets the prompt and the element to select, runs it, and after OK reads the
// element chosen (-1 when nothing was selected; a folder may be chosen, the caller
// decides). Cancel keeps the id given.
class CSelectSectionDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 189;
    static constexpr int kPromptId = 1098;
    static constexpr int kTreeId = 1211;

    CSelectSectionDlg(sqliteplus::StatementPtr handle, QWidget *parent = nullptr);

    void SetMessage(const QString &message);
    void SetSelectedId(int eid) { selectedId_ = eid; }
    int SelectedId() const { return selectedId_; }

    int exec() override;
    void accept() override;

private:
    sqliteplus::StatementPtr handle_;
    QLabel *prompt_;
    CFolderTreeCtrl *tree_;
    int selectedId_ = -1;
};
