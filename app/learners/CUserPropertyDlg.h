#pragma once

#include "app/learners/LearnerProperties.h"
#include "app/learners/PatientLearnerStore.h"

#include <QDialog>

class CSettingsChooser;
class QComboBox;

// A learner's properties: the study mode the program switches to when the learner becomes
// current, and the option file (choosing another learner's makes the two share it).
class CUserPropertyDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 295;
    static constexpr int kNameId = 1289;
    static constexpr int kModeComboId = 1352;
    static constexpr int kOptionFileComboId = 1353;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static const QString kNoSwitchItem;

    // The learner of that name, read as the dialog is made (waiting over parent while another
    // program holds the database, up to patienceMsec); currentUid is the learner the program
    // studies with now; chooser answers a question of an option file read here.
    CUserPropertyDlg(const sqliteplus::StatementPtr &handle, const CSystemSettings &system, CUserOptions &options,
                     const QString &name, int currentUid, CSettingsChooser &chooser, QWidget *parent = nullptr,
                     int patienceMsec = kWritePatienceMsec);

    // False when the learner could not be read (the learner was told): exec then shows
    // nothing and answers Rejected.
    bool Loaded() const { return loaded_; }
    int exec() override;
    void accept() override;

private:
    PatientLearnerStore store_;
    LearnerProperties properties_;
    bool loaded_;
    CSettingsChooser &chooser_;
    QComboBox *modes_;
    QComboBox *files_;
};
