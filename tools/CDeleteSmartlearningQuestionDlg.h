#pragma once

#include "db/LockPatience.h"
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

    // Takes the chosen questions off on a connection of its own while the window goes on
    // painting, waiting for another program's lock behind a note that lets the learner give up.
    void OnRun();
    // How long the deletion waits in all while another program holds the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

private:
    bool Prepare();
    void Tell(const QString &text);

    SmartLearningDeletion deletion_;
    std::vector<SmartLearningDeletion::Choice> choices_;
    QListWidget *list_;
    int writePatienceMsec_ = kWritePatienceMsec;
};
