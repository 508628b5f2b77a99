/*
 * Checks the page's deletions against a run database, each run in a transaction the test opens and
 * then commits or rolls back by the write's result. SetUp adds runs 1 and 2 of the mode under
 * test, a run 90 under another mode, one asked question and one history row. Untouched collects
 * counts that no run deletion may change, compared before and after each write.
 */
#include "tests/planning/RunLogDatabase.h"
#include "db/SqlRoutines.h"
#include "planning/historychoice/RunHistory.h"
#include "planning/loginfo/LogPageWrites.h"

#include <QStringList>

namespace {

// The log page's deletions, each made in the transaction its caller holds.
class LogPageWritesTest : public RunLogDatabase
{
protected:
    void SetUp() override
    {
        RunLogDatabase::SetUp();
        AddRun(1, kBase, kBase + 60, {{101, 1, 0}, {102, 0, 1}});
        AddRun(2, kBase + kDay, kBase + kDay + 60, {{101, 0, 1}, {102, 1, 0}});
        // Run 90 belongs to another mode, so deleting every run of this mode must leave it.
        AddRun(90, kBase, kBase + 10, {{101, 5, 0}}, kOtherModeLid);
        MarkAsked({101});
        AddHistory(101, {.nc1 = 1});
    }

    // Runs the write in a transaction, committed when it succeeded and rolled back when not.
    bool InTransaction(const std::function<bool(const LogPageWrites &)> &write)
    {
        EXPECT_TRUE(BeginTransaction(handle));
        const bool written = write(LogPageWrites(handle, Context()));
        // Rolling back on a false result is what keeps every row when a deletion fails partway.
        EXPECT_TRUE(written ? CommitTransaction(handle) : RollbackTransaction(handle));
        return written;
    }

    std::vector<int> Dids()
    {
        std::vector<int> dids;
        // Lists the mode's runs in the order ListRuns gives them, newest first as the failure test
        // expects.
        for (const RunSummary &run : RunHistory(handle, Context()).ListRuns())
            dids.push_back(run.did);
        return dids;
    }

    // Rows that no deletion of runs may touch.
    QStringList Untouched()
    {
        QStringList rows;
        // The pass, the per-question history, the nRun of lid 7, the daily rows of lid 8 and the
        // question rows of run 90.
        for (const char *sql : {"SELECT count(*) FROM looped_questions", "SELECT count(*) FROM question_log",
                                "SELECT nRun FROM element_log WHERE lid=7", "SELECT count(*) FROM daily_log WHERE lid=8",
                                "SELECT count(*) FROM daily_question_log WHERE did=90"})
            rows << QString::number(Count(QString::fromLatin1(sql)));
        return rows;
    }
};

TEST_F(LogPageWritesTest, DeletingOneRunKeepsEverythingElse)
{
    const QStringList before = Untouched();
    EXPECT_TRUE(InTransaction([](const LogPageWrites &w) { return w.DeleteRun(2); }));
    EXPECT_EQ(Dids(), std::vector<int>{1});
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=2")), 0);
    EXPECT_EQ(Untouched(), before);
}

TEST_F(LogPageWritesTest, DeletingAllRunsOfTheModeKeepsThePassAndTheHistory)
{
    const QStringList before = Untouched();
    EXPECT_TRUE(InTransaction([](const LogPageWrites &w) { return w.DeleteAllRuns(); }));
    EXPECT_TRUE(Dids().empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did IN (1,2)")), 0);
    EXPECT_EQ(Untouched(), before);
}

TEST_F(LogPageWritesTest, AFailedDeletionSaysSoAndItsTransactionKeepsEveryRow)
{
    // Every delete from daily_log fails, so both deletions return false and are rolled back. Runs
    // 1 and 2 keep their 4 question rows, 2 each.
    FailDeletesFrom(QStringLiteral("daily_log"));
    EXPECT_FALSE(InTransaction([](const LogPageWrites &w) { return w.DeleteRun(1); }));
    EXPECT_FALSE(InTransaction([](const LogPageWrites &w) { return w.DeleteAllRuns(); }));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did IN (1,2)")), 4);
    EXPECT_EQ(Dids(), (std::vector<int>{2, 1}));
}

} // namespace
