/*
 * Runs every read and write of the learners' windows through a new PatientWriteRunner on the
 * connection's database file, and shows what failed in a warning box over the owner window. The
 * file path is fixed at construction, while the owner and the patience can change between calls.
 */
#include "app/learners/PatientLearnerStore.h"

#include "db/sqliteplus/Connection.h"
#include "tools/PatientWriteRunner.h"

#include <QMessageBox>

PatientLearnerStore::PatientLearnerStore(const sqliteplus::StatementPtr &handle, QWidget *owner, int patienceMsec)
    : databasePath_(handle->GetConnection()->FilePath()), owner_(owner), patienceMsec_(patienceMsec)
{
}

bool PatientLearnerStore::ReadOrTell(const Work &read, const QString &failedText)
{
    PatientWriteRunner runner(databasePath_, patienceMsec_, owner_);
    switch (runner.Read(read).outcome) {
    case PatientWriteRunner::Outcome::Done:
        return true;
    case PatientWriteRunner::Outcome::InUse:
        // When another program held the lock, the runner's in-use explanation follows a blank line
        // after the caller's text.
        Tell(failedText + QStringLiteral("\n\n") + PatientWriteRunner::InUseText());
        return false;
    case PatientWriteRunner::Outcome::Failed:
        break;
    }
    // A plain failure shows the caller's text alone.
    Tell(failedText);
    return false;
}

bool PatientLearnerStore::WriteOrTell(const Work &write, const QString &failedText)
{
    PatientWriteRunner runner(databasePath_, patienceMsec_, owner_);
    return runner.WriteOrTell(write, failedText, [this](const QString &text) { Tell(text); });
}

void PatientLearnerStore::Tell(const QString &text)
{
    QMessageBox::warning(owner_, QStringLiteral("ZEL7"), text);
}
