#pragma once

#include "app/learners/LearnerManager.h"
#include "app/learners/LearnerManagerUi.h"
#include "app/learners/PatientLearnerStore.h"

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

    // The learners are read as the window is made (waiting over parent while another
    // program holds the database); reads and writes wait up to patienceMsec. currentUid is
    // the learner the program studies with now; chooser answers a question of an option
    // file read by the properties.
    CUserManageDlg(sqliteplus::StatementPtr handle, CSystemSettings &system, CUserOptions &options, int currentUid,
                   CSettingsChooser &chooser, QWidget *parent = nullptr, int patienceMsec = kWritePatienceMsec);

    // False when the learners could not be read (the learner was told): exec then shows
    // nothing and answers Rejected.
    bool Loaded() const { return loaded_; }
    int exec() override;
    void accept() override;

private:
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    bool AskNewUserName(QString &name) override;
    bool AskRenamedUserName(const QString &oldName, QString &newName) override;
    void EditUserProperties(const QString &name) override;

    // Runs a command of the manager and shows the list it leaves.
    void Run(void (LearnerManager::*command)());
    void ShowList();

    sqliteplus::StatementPtr handle_;
    CSystemSettings &system_;
    CUserOptions &options_;
    int currentUid_;
    CSettingsChooser &chooser_;
    PatientLearnerStore store_;
    LearnerManager manager_;
    bool loaded_;
    QListWidget *list_;
};
