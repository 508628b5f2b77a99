#include "db/TransactionRunner.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace {

// An attempt refused sooner than this did not wait for the lock at all (SQLite refuses at
// once where waiting could deadlock): the next one waits a moment first, so that the loop
// does not spin.
constexpr qint64 kLeastAttemptMsec = 5;

// The lock first: a transaction refused by it is simply tried again; then a file that could
// not be written: the work is kept for later.
FailureKind Graver(FailureKind a, FailureKind b)
{
    return int(a) < int(b) ? a : b;
}

} // namespace

TransactionRunner::TransactionRunner(const sqliteplus::StatementPtr &handle) : handle_(handle)
{
}

void TransactionRunner::NoteFailure(FailureKind kind)
{
    noted_ = noted_ ? Graver(*noted_, kind) : kind;
}

TransactionOutcome TransactionRunner::RunOnce(const std::function<bool()> &body)
{
    noted_.reset();
    failure_.reset();
    if (!BeginTransaction(handle_)) {
        failure_ = LastFailureKind(handle_);
        return failure_ == FailureKind::Lock ? TransactionOutcome::LockTaken : TransactionOutcome::Failed;
    }
    bool done = false;
    try {
        done = body();
    } catch (...) {
        GiveUp(noted_.value_or(LastFailureKind(handle_)));
        throw;
    }
    if (!done) {
        FailureKind met = LastFailureKind(handle_);
        // Only a file that could not be written or the lock end a transaction unasked.
        if (met == FailureKind::Other && !handle_->GetConnection()->InTransaction())
            met = FailureKind::Writing;
        return GiveUp(noted_ ? Graver(*noted_, met) : met);
    }
    return Commit();
}

TransactionOutcome TransactionRunner::Commit()
{
    // SQLite ends the transaction itself at some failures (a full disk, an input/output
    // error): statements after that ran on their own, so nothing may be called committed.
    if (!handle_->GetConnection()->InTransaction())
        return GiveUp(noted_.value_or(FailureKind::Writing));
    if (ExecuteSql(handle_, QStringLiteral("COMMIT")))
        return TransactionOutcome::Committed;
    return GiveUp(LastFailureKind(handle_));
}

TransactionOutcome TransactionRunner::GiveUp(FailureKind kind)
{
    failure_ = kind;
    // A refused commit leaves the transaction open; a failure SQLite rolled back has
    // already ended it.
    if (handle_->GetConnection()->InTransaction())
        RollbackTransaction(handle_);
    return kind == FailureKind::Lock ? TransactionOutcome::LockTaken : TransactionOutcome::Failed;
}

TransactionOutcome TransactionRunner::RunWaiting(const std::function<bool()> &body, int patienceMsec,
                                                 const std::function<bool(qint64 waitedMsec)> &onWait)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 attemptStart = waited.elapsed();
        const TransactionOutcome outcome = RunOnce(body);
        if (outcome != TransactionOutcome::LockTaken)
            return outcome;
        if (waited.elapsed() >= patienceMsec)
            return outcome;
        if (onWait && !onWait(waited.elapsed()))
            return outcome;
        if (waited.elapsed() - attemptStart < kLeastAttemptMsec)
            std::this_thread::sleep_for(std::chrono::milliseconds(kLeastAttemptMsec));
    }
}
