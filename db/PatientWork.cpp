/*
 * Runs one piece of database work on its own thread while the UI thread's event loop goes on. It
 * gives that work helpers that retry in turns of at most kWaitTurnMsec while another program's
 * lock refuses them. The work sets the atomic waiting_, waitedMsec_, done_ and total_, which the
 * report callback reads through CurrentProgress. A false report sets cancelled_, which each helper
 * checks before its next try. Patience counts from when Run starts the thread, and lockKeptOut_
 * records a stop for the lock or a cancel, which OutcomeOf turns into an outcome.
 */
#include "db/PatientWork.h"

#include "db/OpenConnection.h"
#include "db/ReadSnapshot.h"
#include "db/sqliteplus/Connection.h"

#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

PatientWork::PatientWork(QString databasePath, int patienceMsec)
    : databasePath_(std::move(databasePath)), patienceMsec_(patienceMsec)
{
    waited_.start();
}

void PatientWork::Run(const std::function<void()> &work, const Report &report, const InputTaken &inputTaken)
{
    QEventLoop loop;
    bool servingInput = false;
    const auto reportNow = [&] {
        if (!report(CurrentProgress()))
            cancelled_ = true;
        // The window came up (or went): the loop runs again with the input it now serves.
        if (inputTaken && inputTaken() != servingInput)
            loop.quit();
    };
    reportNow();
    bool ended = false;
    const std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, reportNow);
    waited_.start();
    thread->start();
    tick.start(kReportEveryMsec);
    // Input waits until the work has ended: the rows being written or read are the
    // document's. A window of the work's that takes input has it served by this loop itself:
    // input this loop held back does not reach a loop nested in it (the X11 connection keeps
    // it until the next event that is not input wakes it), so its 中止 would never be pressed.
    while (!ended) {
        // The loop is run again each time it quits, serving all events or holding back input as
        // inputTaken now says; it ends only once finished has set ended.
        servingInput = inputTaken && inputTaken();
        loop.exec(servingInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    // finished is emitted from the thread itself, so wait makes sure the thread has returned
    // before the QThread is destroyed.
    thread->wait();
}

bool PatientWork::Open(sqliteplus::Connection &connection)
{
    for (;;) {
        if (cancelled_) {
            lockKeptOut_ = true;
            return false;
        }
        // Each try waits at most a turn, or less when less patience is left, so a cancel is seen
        // within about kWaitTurnMsec.
        connection.SetBusyTimeout(TurnMsec());
        OpenFailure failure = OpenFailure::None;
        if (OpenConnection(connection, databasePath_, &failure)) {
            waiting_ = false;
            return true;
        }
        // Only a busy file is tried again; any other failure returns at once without lockKeptOut_,
        // so OutcomeOf gives Failed.
        if (failure != OpenFailure::Busy)
            return false;
        NoteWaiting();
        if (!MayWaitOn()) {
            lockKeptOut_ = true;
            return false;
        }
    }
}

TransactionOutcome PatientWork::RunTransaction(sqliteplus::Connection &connection, TransactionRunner &runner,
                                               const std::function<bool()> &body, QMutex *exclusive)
{
    // This program's mutex is taken before the database; giving up on it counts as the lock kept
    // out.
    if (exclusive && !Take(*exclusive)) {
        lockKeptOut_ = true;
        return TransactionOutcome::LockTaken;
    }
    connection.SetBusyTimeout(TurnMsec());
    const auto inside = [&] {
        waiting_ = false;
        // Inside the transaction, statements wait for readers up to the usual busy time-out,
        // capped by the patience left. Example: 60000 ms patience with 58000 ms elapsed caps them
        // at 2000 ms.
        connection.SetBusyTimeout(int(std::min<qint64>(sqliteplus::Connection::kBusyTimeoutMsec, RemainingMsec())));
        return body();
    };
    const auto onWait = [&](qint64) {
        // The mutex is let go while the transaction waits, so other users of it in this program
        // are not held up, and it is taken again before the next try.
        if (exclusive)
            exclusive->unlock();
        NoteWaiting();
        if (!MayWaitOn() || (exclusive && !Take(*exclusive)))
            return false;
        connection.SetBusyTimeout(TurnMsec());
        return true;
    };
    // held says whether this thread holds the mutex right now, so it is unlocked after RunWaiting,
    // even on an exception, only when it is held.
    bool held = exclusive != nullptr;
    TransactionOutcome outcome = TransactionOutcome::Failed;
    try {
        outcome = runner.RunWaiting(inside, int(RemainingMsec()), [&](qint64 waited) {
            const bool goesOn = onWait(waited);
            held = exclusive && goesOn;
            return goesOn;
        });
    } catch (...) {
        if (held)
            exclusive->unlock();
        throw;
    }
    if (held)
        exclusive->unlock();
    if (outcome == TransactionOutcome::LockTaken) {
        // The time of the give-up is noted, so the last report shows how long the work waited.
        NoteWaiting();
        lockKeptOut_ = true;
    }
    return outcome;
}

bool PatientWork::RunRead(sqliteplus::Connection &connection, const std::function<bool()> &body)
{
    for (;;) {
        if (cancelled_) {
            lockKeptOut_ = true;
            return false;
        }
        const ReadSnapshot snapshot(connection, TurnMsec());
        if (snapshot.Taken()) {
            waiting_ = false;
            return body();
        }
        NoteWaiting();
        if (!MayWaitOn()) {
            lockKeptOut_ = true;
            return false;
        }
    }
}

bool PatientWork::RunOutsideTransaction(sqliteplus::Connection &connection, const std::function<bool()> &body)
{
    // The handle is used only to ask LastFailureKind why body failed.
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    for (;;) {
        if (cancelled_) {
            lockKeptOut_ = true;
            return false;
        }
        connection.SetBusyTimeout(TurnMsec());
        if (body()) {
            waiting_ = false;
            return true;
        }
        // Only a lock failure is tried again; any other failure returns false without
        // lockKeptOut_.
        if (LastFailureKind(handle) != FailureKind::Lock)
            return false;
        NoteWaiting();
        if (!MayWaitOn()) {
            lockKeptOut_ = true;
            return false;
        }
    }
}

PatientWork::Outcome PatientWork::OutcomeOf(bool finished) const
{
    if (finished)
        return Outcome::Done;
    // A cancel is checked first, because the helpers also set lockKeptOut_ when they stop for a
    // cancel.
    if (cancelled_)
        return Outcome::Cancelled;
    return lockKeptOut_ ? Outcome::GivenUp : Outcome::Failed;
}

bool PatientWork::Take(QMutex &mutex)
{
    while (!mutex.tryLock(TurnMsec())) {
        NoteWaiting();
        if (!MayWaitOn())
            return false;
    }
    return true;
}

void PatientWork::SetDone(qint64 done, qint64 total)
{
    done_ = done;
    total_ = total;
}

qint64 PatientWork::RemainingMsec() const
{
    // The result is at least 1 ms, so no try gets a zero or negative wait: 60000 ms patience with
    // 61000 ms elapsed gives 1.
    return std::max<qint64>(1, patienceMsec_ - waited_.elapsed());
}

int PatientWork::TurnMsec() const
{
    return int(std::min<qint64>(RemainingMsec(), kWaitTurnMsec));
}

void PatientWork::NoteWaiting()
{
    waiting_ = true;
    // The wait time is taken at the moment of the refusal, and reports show it until the next
    // refusal.
    waitedMsec_ = waited_.elapsed();
}

PatientWork::Progress PatientWork::CurrentProgress() const
{
    return {waiting_, waitedMsec_, done_, total_};
}
