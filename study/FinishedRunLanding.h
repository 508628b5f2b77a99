#pragma once

#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"
#include "study/FinishedRun.h"
#include "study/RunLogWriter.h"

#include <QStringList>

#include <optional>

// One try at writing a finished run, in one transaction: the questions for the trash box
// leave the run's set, the run's questions join the smart-learning list when the learner
// asked for it, and the run's records are written. Each part stands on its own as it did
// when each had a transaction of its own: a question the trash box refuses stays in its
// set, a refused addition to the list adds nothing, refused records write none of them,
// and the others land all the same. Being one transaction, the run lands whole or not at
// all, and its records carry its token: a run found by its token landed before and is not
// written again.
//
// Land runs on the thread of the statement's connection; AddToPointStatistics on the
// thread the point statistics belong to, once the run has landed.
class FinishedRunLanding
{
public:
    enum class Outcome
    {
        // Committed with the run's records, or the records were there already.
        Saved,
        // Nothing of the records was stored, for another reason than the lock; Messages
        // say why. What else the run asked for may have landed.
        NotSaved,
        // Another program held the lock throughout: nothing was written, try again.
        LockTaken,
    };

    // points names the point statistics; the run's own learner name replaces its user name.
    FinishedRunLanding(sqliteplus::StatementPtr handle, const FinishedRun &run,
                       const RunLogWriter::PointStatistics &points);

    Outcome Land();

    // What the learner is to be told: failures, and the addition to the smart-learning list.
    const QStringList &Messages() const { return messages_.texts; }
    const QString &Notice() const { return notice_; }

    // Adds the run to the point statistics when its records were committed by Land.
    void AddToPointStatistics();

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

    bool LandedBefore();
    void MoveToTrash();
    bool MoveOneToTrash(int qid);
    void AddToSmartList();
    Outcome WriteRecords();
    Outcome Commit(Outcome written);
    Outcome GiveUpForLock();

    sqliteplus::StatementPtr handle_;
    const FinishedRun &run_;
    KeptMessages messages_;
    DrawnBeforehand random_;
    RunLogWriter writer_;
    QString notice_;
    bool committed_ = false;
};
