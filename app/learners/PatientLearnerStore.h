#pragma once

#include "app/learners/LearnerStorePort.h"
#include "db/LockPatience.h"

#include <QPointer>

class QWidget;

// The learners' windows' store: every read and write runs through PatientWriteRunner on the
// database file of the application's connection, with its note over owner, and what was not
// done is told in a message box over owner.
class PatientLearnerStore : public LearnerStorePort
{
public:
    PatientLearnerStore(const sqliteplus::StatementPtr &handle, QWidget *owner, int patienceMsec = kWritePatienceMsec);

    bool ReadOrTell(const Work &read, const QString &failedText) override;
    bool WriteOrTell(const Work &write, const QString &failedText) override;
    void Tell(const QString &text) override;

    // A window that reads before it shows waits over its parent, then over itself.
    void SetOwner(QWidget *owner) { owner_ = owner; }
    // How long a read or a write waits for another program's lock in all (tests wait less).
    void SetPatience(int msec) { patienceMsec_ = msec; }
    int Patience() const { return patienceMsec_; }

private:
    QString databasePath_;
    QPointer<QWidget> owner_;
    int patienceMsec_;
};
