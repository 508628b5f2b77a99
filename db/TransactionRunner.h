#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Statement.h"

#include <QtGlobal>

#include <functional>
#include <optional>

// How one transaction came out.
enum class TransactionOutcome
{
    // Everything the body wrote is in the file.
    Committed,
    // Another program held the database's lock (at the begin, a statement or the commit):
    // nothing was written, and the same transaction may simply be tried again.
    LockTaken,
    // Nothing was written, for another reason: the body gave up, or a file could not be
    // written (FailureWasWriting), or the database refused.
    Failed,
};

// The one way a writer that may meet another program's lock runs its transaction:
// "BEGIN IMMEDIATE", the body, "COMMIT", and on any failure a rollback, so that nothing
// of a transaction that did not commit stays behind. Whether a failure was the lock is
// decided here once, so that a writer only chooses what to do with each outcome.
//
// The connection's busy time-out is the longest a single attempt waits for the lock.
class TransactionRunner
{
public:
    explicit TransactionRunner(const sqliteplus::StatementPtr &handle);

    // One attempt. The body returns false to give the transaction up; the failure it met
    // is read from the connection as it returns, unless the body noted one (NoteFailure)
    // that a savepoint's rollback has since hidden.
    TransactionOutcome RunOnce(const std::function<bool()> &body);
    // Attempts again while the lock is taken, until patienceMsec have passed since the
    // first. Between attempts onWait hears how long the writer has waited; returning false
    // stops the waiting (the outcome is then LockTaken).
    TransactionOutcome RunWaiting(const std::function<bool()> &body, int patienceMsec,
                                  const std::function<bool(qint64 waitedMsec)> &onWait);

    // For a body that met a failure and went on to other statements (a savepoint rolled
    // back) before it gave up: the kind of that failure, read at the moment it happened. The
    // gravest kind noted in an attempt counts: the lock before writing before the rest.
    void NoteFailure(FailureKind kind);
    // After Failed: whether a file could not be written (the disk full or read-only, an
    // input/output error), so that the work may be kept and tried again later.
    bool FailureWasWriting() const { return failure_ == FailureKind::Writing; }
    // After LockTaken: the same, said of the lock.
    bool FailureWasLock() const { return failure_ == FailureKind::Lock; }

private:
    TransactionOutcome Begin();
    TransactionOutcome GiveUp(FailureKind kind);
    TransactionOutcome Commit();

    sqliteplus::StatementPtr handle_;
    std::optional<FailureKind> noted_;
    std::optional<FailureKind> failure_;
};
