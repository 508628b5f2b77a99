#pragma once

#include "db/PointStat.h"
#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"
#include "study/FinishedRun.h"
#include "study/RunLogWriter.h"

#include <QStringList>

#include <optional>

class TransactionRunner;

// One try at writing a finished run, in one transaction: the questions for the trash box
// leave the run's set, the run's questions join the smart-learning list when the learner
// asked for it, and the run's records are written. Each part stands on its own as it did
// when each had a transaction of its own: a question the trash box refuses stays in its
// set, a refused addition to the list adds nothing, refused records write none of them,
// and the others land all the same. Being one transaction, the run lands whole or not at
// all, and its records carry its token: a run found by its token landed before and is not
// written again.
//
// The landing keeps its own copy of the run: it is handed from thread to thread and may
// outlive whatever it was made from.
//
// Land runs on the thread of the statement's connection.
class FinishedRunLanding
{
public:
    enum class Outcome
    {
        // Committed with the run's records, or the records were there already.
        Saved,
        // Nothing of the records was stored, for another reason than the lock or the
        // disk; Messages say why. What else the run asked for may have landed.
        NotSaved,
        // Another program held the lock: nothing was written, try again.
        LockTaken,
        // A file could not be written (the disk full, an input/output error): nothing was
        // written, try again once the disk takes writes.
        CannotWrite,
    };

    // points names the point statistics; the run's own learner name replaces its user name.
    FinishedRunLanding(sqliteplus::StatementPtr handle, FinishedRun run, const RunLogWriter::PointStatistics &points);

    Outcome Land();

    const FinishedRun &Run() const { return run_; }
    // What the learner is to be told: failures, and the addition to the smart-learning list.
    const QStringList &Messages() const { return messages_.texts; }
    const QString &Notice() const { return notice_; }
    // What the run adds to the point statistics once Land has Saved it, also when it had
    // landed before (its points may not have reached their file then: the caller asks the
    // file by the run's token). None for a run without records.
    const std::optional<PointStat> &Points() const { return points_; }

private:
    // The messages of one try, shown on the thread of the learner's windows when it lands.
    class KeptMessages : public RunMessageSink
    {
    public:
        void ShowError(const QString &text) override { texts << text; }
        QStringList texts;
    };

    // The sample question's number, drawn when the run ended.
    class DrawnBeforehand : public RandomSource
    {
    public:
        explicit DrawnBeforehand(int number) : number_(number) {}
        int Next() override { return number_; }

    private:
        int number_;
    };

    // The body of the transaction: false when a part met the lock or a file that could not
    // be written, which ends the try.
    bool Write(TransactionRunner &transaction);
    bool LandedBefore();
    bool MoveToTrash(TransactionRunner &transaction);
    // False when the move met the lock or the disk; refused counts a question the trash
    // box refused for a reason of its own.
    bool MoveOneToTrash(TransactionRunner &transaction, int qid, int &refused);
    bool AddToSmartList(TransactionRunner &transaction);
    bool WriteRecords(TransactionRunner &transaction);
    Outcome Failed(const TransactionRunner &transaction, bool begun);

    FinishedRun run_;
    sqliteplus::StatementPtr handle_;
    KeptMessages messages_;
    DrawnBeforehand random_;
    RunLogWriter writer_;
    QString notice_;
    std::optional<PointStat> points_;
    bool recordsSaved_ = false;
};
