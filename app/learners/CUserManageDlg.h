#pragma once

#include "app/learners/LearnerManager.h"
#include "app/learners/LearnerManagerUi.h"

#include <QDialog>

class CSettingsChooser;
class QListWidget;

// The learners' window: the list of learners with the current one selected, and the
// commands to add, delete, rename and configure them. OK makes the selected learner the
// one the program goes on with (user-name); the caller then changes the current learner.
class CUserManageDlg : public QDialog, private LearnerManagerUi
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 153;
    static constexpr int kListId = 1138;
    static constexpr int kAddId = 1012;
    static constexpr int kDeleteId = 1136;
    static constexpr int kRenameId = 1135;
    static constexpr int kPropertiesId = 1137;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    // currentUid is the learner the program studies with now; chooser answers a question
    // of an option file read by the properties.
    CUserManageDlg(sqliteplus::StatementPtr handle, CSystemSettings &system, CUserOptions &options, int currentUid,
                   CSettingsChooser &chooser, QWidget *parent = nullptr);

    void accept() override;

private:
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    bool AskNewUserName(QString &name) override;
    bool AskRenamedUserName(const QString &oldName, QString &newName) override;
    void EditUserProperties(int uid) override;

    // Runs a command of the manager and shows the list it leaves.
    void Run(void (LearnerManager::*command)());
    void ShowList();

    sqliteplus::StatementPtr handle_;
    CSystemSettings &system_;
    CUserOptions &options_;
    int currentUid_;
    CSettingsChooser &chooser_;
    LearnerManager manager_;
    QListWidget *list_;
};
