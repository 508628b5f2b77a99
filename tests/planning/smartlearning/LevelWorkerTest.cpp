/*
 * Drives LevelWorker against a test database. The worker computes a level table off the test's
 * thread and hands it over with Finished(bool). Expected computes the same table on the test's
 * connection for comparison. The cases check four things: a finished run hands over its table, and
 * a failed run keeps the previous one; a start while another run is busy waits about half a second
 * and is refused; only the latest refused request runs afterwards; stopping or destroying the
 * worker mid-query hands nothing over.
 */
#include "tests/support/SmartLearningDatabase.h"
#include "tests/support/WaitForSignals.h"

#include "planning/smartlearning/LevelWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <memory>

namespace {

// This budget applies per expected Finished signal. WaitForFinished scales it by the count, e.g.
// 40 s for two.
constexpr int kSignalWaitMsec = 20000;

class LevelWorkerTest : public SmartLearningDatabase
{
protected:
    void SetUp() override
    {
        SmartLearningDatabase::SetUp();
        // Calculations start without delay here;
        // ARequestWaitingForACalculationThatEndsInTimeStarts sets a delay of its own on purpose.
        worker.SetStartDelayMsec(0);
        // Tests run beside others that keep every core busy; at idle priority the
        // calculation would wait for all of them and miss the half second it is given.
        worker.SetThreadPriority(QThread::NormalPriority);
        // Level 2 two days ago, level 5 forty days ago.
        AddQuestion(100);
        AddRateAtLevel(100, 80, 2, kNow - 2 * kDay);
        AddQuestion(101);
        AddRateAtLevel(101, 80, 5, kNow - 40 * kDay);
    }

    LevelRequest Request(int periodDays) const
    {
        // Each request names the fixture's file, so the worker reaches it on a connection separate
        // from the test's. This is why the test's exclusive lock can hold it up.
        return LevelRequest{dir.filePath(QStringLiteral("model.zeldb7")), kUid, kListSid, periodDays, kNow};
    }

    // What the worker should hand over for the request, computed here on the test's connection.
    LevelTable Expected(int periodDays)
    {
        LevelTable table;
        EXPECT_TRUE(ComputeLevelTable(handle, Request(periodDays), table));
        return table;
    }

    // Waits until the worker has finished count calculations in all.
    static bool WaitForFinished(const QSignalSpy &spy, int count)
    {
        return WaitForSignals(spy, count, count * kSignalWaitMsec);
    }

    LevelWorker worker;
};

TEST_F(LevelWorkerTest, HandsOverTheTableWhenItEnds)
{
    QSignalSpy finished(&worker, &LevelWorker::Finished);
    ASSERT_TRUE(worker.Start(Request(30)));
    EXPECT_TRUE(worker.IsBusy());
    ASSERT_TRUE(WaitForFinished(finished, 1));
    // The signal's argument is true on success.
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_EQ(worker.Table(), Expected(30));
    // Guards against both sides being empty: the two rated questions must show up in the table.
    EXPECT_NE(worker.Table(), LevelTable{});
}

TEST_F(LevelWorkerTest, AFailedCalculationKeepsThePreviousTable)
{
    QSignalSpy finished(&worker, &LevelWorker::Finished);
    ASSERT_TRUE(worker.Start(Request(30)));
    ASSERT_TRUE(WaitForFinished(finished, 1));
    const LevelTable complete = worker.Table();

    // A file that is not there.
    testing::internal::CaptureStderr();
    LevelRequest missing = Request(730);
    // Request(730) with a path that does not exist: the run fails and the 30-day table stays.
    missing.databasePath = dir.filePath(QStringLiteral("missing.zeldb7"));
    ASSERT_TRUE(worker.Start(missing));
    ASSERT_TRUE(WaitForFinished(finished, 2));
    EXPECT_FALSE(finished.at(1).at(0).toBool());
    EXPECT_EQ(worker.Table(), complete);

    // A row that cannot be read after one that was counted.
    Exec(QStringLiteral("DROP TABLE memory_rate"));
    // memory_rate is rebuilt without column types so that question 101's NULL l5_time can be
    // stored beside question 100's readable row.
    Exec(QStringLiteral("CREATE TABLE memory_rate (qid, uid, rate, level, l1_time, l2_time, l3_time, l4_time,"
                        " l5_time, l6_time, l7_time, l8_time, l9_time, l10_time)"));
    AddRateAtLevel(100, 80, 2, kNow - 2 * kDay);
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(101,1,80,5,0,0,0,0,NULL,0,0,0,0,0)"));
    ASSERT_TRUE(worker.Start(Request(730)));
    ASSERT_TRUE(WaitForFinished(finished, 3));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(finished.at(2).at(0).toBool());
    EXPECT_EQ(worker.Table(), complete) << "no partial table is handed over";
}

// The test's connection holds the file locked, so that the worker's calculation runs (it
// waits for the lock) until the test lets it go on.
TEST_F(LevelWorkerTest, ARequestWaitsHalfASecondIsRefusedAndTheLastRefusedOneRunsNext)
{
    // Both tables are computed before the lock is taken. They must differ so that the hand-over
    // order below shows which request ran. With 30 days, question 101's level 5 from forty days
    // ago lies before the period; with 365 days it lies inside it.
    const LevelTable expected30 = Expected(30);
    const LevelTable expected365 = Expected(365);
    ASSERT_NE(expected30, expected365);

    QSignalSpy finished(&worker, &LevelWorker::Finished);
    std::vector<LevelTable> handedOver;
    // Copies the table at each Finished, since Table() only shows the latest one.
    QObject::connect(&worker, &LevelWorker::Finished, [&] { handedOver.push_back(worker.Table()); });

    // The test connection's exclusive transaction holds the file, so the 30-day run blocks until
    // COMMIT.
    Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(worker.Start(Request(30)));

    QElapsedTimer timer;
    timer.start();
    // This request waits about half a second for the busy worker, then is refused and kept to run
    // later.
    EXPECT_FALSE(worker.Start(Request(730)));
    EXPECT_GE(timer.elapsed(), 450) << "waited for the running calculation";

    timer.restart();
    // A second refused request replaces the waiting one without waiting itself, so the 730-day
    // request never runs.
    EXPECT_FALSE(worker.Start(Request(365))) << "another request already waits";
    EXPECT_LT(timer.elapsed(), 250) << "refused at once";
    EXPECT_TRUE(worker.IsBusy());
    Exec(QStringLiteral("COMMIT"));

    ASSERT_TRUE(WaitForFinished(finished, 2));
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_EQ(handedOver[0], expected30);
    EXPECT_EQ(handedOver[1], expected365) << "the latest refused request ran once the first ended";
    EXPECT_TRUE(finished.at(1).at(0).toBool());
}

TEST_F(LevelWorkerTest, ARequestWaitingForACalculationThatEndsInTimeStarts)
{
    QSignalSpy finished(&worker, &LevelWorker::Finished);
    // Only the first run is delayed by 150 ms. The second Start waits, the first run ends within
    // the half second, and the second request is accepted.
    worker.SetStartDelayMsec(150);
    ASSERT_TRUE(worker.Start(Request(30)));
    worker.SetStartDelayMsec(0);
    EXPECT_TRUE(worker.Start(Request(365)));
    ASSERT_TRUE(WaitForFinished(finished, 2));
    EXPECT_EQ(worker.Table(), Expected(365));
}

// A list whose membership never ends being read.
class EndlessLevelWorker : public LevelWorkerTest
{
protected:
    void SetUp() override
    {
        LevelWorkerTest::SetUp();
        Exec(QStringLiteral("DROP TABLE section"));
        // The same never-ending membership view as in the level table tests: no rows, but an
        // enumeration up to 10^12.
        Exec(QStringLiteral("CREATE VIEW section AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                            " WHERE x < 1000000000000) SELECT 3 AS sid, x AS qid FROM c WHERE x < 0"));
    }
};

TEST_F(EndlessLevelWorker, StoppingInterruptsTheQueryAndHandsNothingOver)
{
    testing::internal::CaptureStderr();
    ASSERT_TRUE(worker.Start(Request(30)));
    QElapsedTimer timer;
    timer.start();
    // Stop must return within 10 s, so it cannot wait for the endless query to end; nothing is
    // handed over and Table() stays empty.
    worker.Stop();
    testing::internal::GetCapturedStderr();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_EQ(worker.Table(), LevelTable{});
}

TEST_F(EndlessLevelWorker, TheWorkerNeverOutlivesItsOwner)
{
    bool finished = false;
    // Context object for the connection; it outlives the worker, so a late queued Finished would
    // still reach the lambda.
    QObject receiver;
    auto owned = std::make_unique<LevelWorker>();
    owned->SetStartDelayMsec(0);
    QObject::connect(owned.get(), &LevelWorker::Finished, &receiver, [&] { finished = true; });
    testing::internal::CaptureStderr();
    ASSERT_TRUE(owned->Start(Request(30)));
    // Destroying the worker mid-query must end the calculation. processEvents then delivers
    // anything queued, and finished must still be false.
    owned.reset();
    testing::internal::GetCapturedStderr();
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished) << "nothing reaches the owner after it is gone";
}

} // namespace
