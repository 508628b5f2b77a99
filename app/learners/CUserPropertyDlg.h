#pragma once

#include "app/learners/LearnerProperties.h"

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

    // currentUid is the learner the program studies with now; chooser answers a question
    // of an option file read here.
    CUserPropertyDlg(sqliteplus::StatementPtr handle, const CSystemSettings &system, CUserOptions &options,
                     int uid, int currentUid, CSettingsChooser &chooser, QWidget *parent = nullptr);

    void accept() override;

private:
    LearnerProperties properties_;
    CSettingsChooser &chooser_;
    QComboBox *modes_;
    QComboBox *files_;
};
