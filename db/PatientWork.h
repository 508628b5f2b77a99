#pragma once

#include "db/LockPatience.h"
#include "db/TransactionRunner.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>

class QMutex;
namespace sqliteplus { class Connection; }

// Database work that may meet another program's lock (the editor's save and open of a set,
// a learner's edit in the study program): done on a thread and a connection of its own while
// the UI thread goes on painting, it waits its turn while another program holds the
// database, up to its patience in all, and the person sees how far it is and may cancel it. Another program's exclusive lock (its
// commit, or a writer whose changes outgrew its memory) keeps out even the first read of a
// new connection, so the connection too is opened within the patience.
class PatientWork
{
public:
    // How far the work has come: while it waits for the lock, for how long; else done of
    // total steps of the work (total 0 when not known).
    struct Progress
    {
        bool waiting = false;
        qint64 waitedMsec = 0;
        qint64 done = 0;
        qint64 total = 0;
    };
    // False cancels the work.
    using Report = std::function<bool(const Progress &progress)>;
    // True while a window of the work's takes the person's input (its 中止) and itself keeps
    // every other window of the program from it, as a modal window does.
    using InputTaken = std::function<bool()>;

    // How the work came out, the same for every worker.
    enum class Outcome {
        // The work did what it was asked: its transaction committed, or its read was taken.
        Done,
        // A statement or the file failed, or the work's body said no.
        Failed,
        // Another program held the database through the whole patience.
        GivenUp,
        // The person cancelled before the work was done.
        Cancelled,
    };

    PatientWork(QString databasePath, int patienceMsec);

    // Runs work on a thread and meanwhile serves the UI thread's events, all but the user's
    // input, until it ends. report hears at once and then every kReportEveryMsec how far the
    // work is; a false from it cancels the work, which sees it through Cancelled. After each
    // report, inputTaken (when given) is asked whether a window of the work's takes input:
    // while it does, the user's input is served too.
    void Run(const std::function<void()> &work, const Report &report, const InputTaken &inputTaken = {});

    // The calls below are the work's, on its thread.

    // Opens the connection to the database file. False when it could not: GaveUp or
    // Cancelled say whether for the lock or the person, else the file could not be read.
    bool Open(sqliteplus::Connection &connection);
    // Runs the transaction, again while another program's lock refuses it, for what is left
    // of the patience. Each attempt waits at most a turn for the lock; inside it a statement
    // waits for other programs' readers as long as any statement does (the commit waits for
    // them to finish), never past the patience. With exclusive, that mutex of this program
    // is held around each attempt.
    TransactionOutcome RunTransaction(sqliteplus::Connection &connection, TransactionRunner &runner,
                                      const std::function<bool()> &body, QMutex *exclusive = nullptr);

    // Runs body inside one read snapshot of the database, taken in turns while another
    // program keeps readers out (its exclusive lock, its commit), for what is left of the
    // patience; once taken, no read inside waits. A writer that has not begun its commit
    // keeps no reader out, so a read does not wait for it as a write would. False when
    // the snapshot was not taken (LockKeptOut, Cancelled) or body failed.
    bool RunRead(sqliteplus::Connection &connection, const std::function<bool()> &body);
    // Runs body, a statement that takes its own lock and cannot run inside a transaction
    // (VACUUM), again while another program's lock refuses it, for what is left of the
    // patience; each attempt waits at most a turn. False when the lock was kept out
    // (LockKeptOut, Cancelled) or body failed for another reason.
    bool RunOutsideTransaction(sqliteplus::Connection &connection, const std::function<bool()> &body);

    // The outcome of work that did or did not finish. Work that finished is done, whatever
    // the person asked meanwhile: a transaction that has committed cannot be taken back, so
    // a cancel stops only what has not yet committed.
    Outcome OutcomeOf(bool finished) const;
    Outcome OutcomeOf(TransactionOutcome transaction) const
    {
        return OutcomeOf(transaction == TransactionOutcome::Committed);
    }

    bool Cancelled() const { return cancelled_; }
    // Whether Open or RunTransaction stopped because another program held the database
    // through the whole patience (or until the person cancelled).
    bool LockKeptOut() const { return lockKeptOut_; }
    void SetTotal(qint64 total) { total_ = total; }
    void SetDone(qint64 done) { done_ = done; }
    void SetDone(qint64 done, qint64 total);

private:
    // What is left of the patience, at least a millisecond: every attempt may wait a little.
    qint64 RemainingMsec() const;
    int TurnMsec() const;
    bool MayWaitOn() const { return !cancelled_ && waited_.elapsed() < patienceMsec_; }
    void NoteWaiting();
    // Takes the mutex, waiting in turns while the work may wait.
    bool Take(QMutex &mutex);
    Progress CurrentProgress() const;

    QString databasePath_;
    int patienceMsec_;
    QElapsedTimer waited_;

    bool lockKeptOut_ = false;

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waiting_{false};
    std::atomic<qint64> waitedMsec_{0};
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
};
