#pragma once

#include "db/LockPatience.h"

#include <QPointer>
#include <QString>

class QWidget;

// How the study window saves a question into the binder: on a connection of its own while
// the window goes on painting, waiting for another program's lock behind a note over owner
// that lets the learner give up.
class StudyBinderSave
{
public:
    StudyBinderSave(QString databasePath, QString author, QWidget *owner);

    // How long the save waits in all while another program holds the database.
    void SetPatience(int msec) { patienceMsec_ = msec; }

    // Saves the question and gives the status message to show (see StudyBinder::Status);
    // "追加失敗：" with the reason when nothing was saved, among them another program that
    // held the database through the patience or the learner who gave up waiting.
    QString Save(int qid) const;

private:
    QString databasePath_;
    QString author_;
    QPointer<QWidget> owner_;
    int patienceMsec_ = kWritePatienceMsec;
};
