#pragma once

#include "db/sqliteplus/Statement.h"
#include "tools/SmartLearningDeletion.h"

#include <QDialog>
#include <vector>

class QListWidget;

// Takes questions off the learner's smart-learning list: those also in a chosen set, or
// those in no other set. They go to the trash box.
class CDeleteSmartlearningQuestionDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 285 };
    enum ControlId {
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
        IDC_LIST = 1069,
    };

    CDeleteSmartlearningQuestionDlg(sqliteplus::StatementPtr handle, int listSid, QWidget *parent = nullptr);

    // Fills the list first; a list that cannot be read or is empty is told and the window
    // does not open (Rejected).
    int exec() override;

    QListWidget *List() const { return list_; }

    void OnRun();

private:
    bool Prepare();
    void Tell(const QString &text);

    SmartLearningDeletion deletion_;
    std::vector<SmartLearningDeletion::Choice> choices_;
    QListWidget *list_;
};
