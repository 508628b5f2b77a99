/*
 * Checks CommitWhileAnswering, which commits the transaction open on a statement's connection
 * while another connection holds a read transaction, calling the given answer callback again and
 * again while it waits. The fixture leaves the writer with one uncommitted insert and the reader
 * inside a transaction that has already read the table, so the commit cannot land until the reader
 * ends. A callback that returns false, or a patience in milliseconds that runs out, makes the call
 * fail with the write rolled back.
 */
#include "db/CommitWhileAnswering.h"
#include "db/SqlRoutines.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A long write's commit waits for other programs' readers away from the calling thread,
// which keeps answering meanwhile.

namespace {

class CommitWhileAnsweringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("commit.zeldb7"));
        writer.Open(path, sqliteplus::Connection::kOpenCreate);
        ASSERT_TRUE(ExecuteSql(Writer(), QStringLiteral("CREATE TABLE t(x INTEGER)")));
        reader.Open(path);
        // Another program reads: its read lock keeps every commit waiting until it ends.
        ASSERT_TRUE(ExecuteSql(Reader(), QStringLiteral("BEGIN")));
        // The read inside the reader's transaction is what takes its read lock; a deferred BEGIN
        // alone holds none.
        ASSERT_EQ(GetSqlIntNoThrowOf(Reader(), QStringLiteral("SELECT count(*) FROM t")), 0);
        ASSERT_TRUE(BeginTransaction(Writer()));
        ASSERT_TRUE(ExecuteSql(Writer(), QStringLiteral("INSERT INTO t VALUES(1)")));
    }

    sqliteplus::StatementPtr Writer() { return sqliteplus::NewStatement(writer); }
    sqliteplus::StatementPtr Reader() { return sqliteplus::NewStatement(reader); }
    int StoredRows() { return GetSqlIntNoThrowOf(Reader(), QStringLiteral("SELECT count(*) FROM t")); }

    QTemporaryDir dir;
    sqliteplus::Connection writer;
    sqliteplus::Connection reader;
};

TEST_F(CommitWhileAnsweringTest, TheCallerAnswersWhileTheCommitWaitsForAReaderAndItLandsOnceTheReaderEnds)
{
    int calls = 0;
    const auto answer = [&] {
        // The reader ends after the caller has answered a few times, as another program would.
        if (++calls == 5)
            EXPECT_TRUE(ExecuteSql(Reader(), QStringLiteral("COMMIT")));
        return true;
    };
    // Set to the opposite of the expected value, so the check shows that the call wrote the flag.
    bool lockTaken = true;
    EXPECT_TRUE(CommitWhileAnswering(Writer(), 60000, answer, &lockTaken));
    EXPECT_FALSE(lockTaken);
    EXPECT_GE(calls, 5);
    EXPECT_FALSE(writer.InTransaction());
    EXPECT_EQ(StoredRows(), 1);
    // Once the wait is over, the connection must have its usual busy timeout back rather than the
    // patience.
    EXPECT_EQ(writer.BusyTimeout(), sqliteplus::Connection::kBusyTimeoutMsec);
}

TEST_F(CommitWhileAnsweringTest, AReaderThroughThePatienceOrACancelLeavesNothingWritten)
{
    const struct
    {
        const char *what;
        int patienceMsec;
        bool answer;
        bool lockTaken;
    } cases[] = {
        {"the patience runs out", 200, true, true},
        {"the caller stops waiting", 60000, false, true},
    };
    // Both cases fail: the first when its 200 ms patience runs out, the second when the callback
    // returns false on its first call. The 30 s bound shows that neither waited out a 60000 ms
    // patience.
    for (const auto &c : cases) {
        int calls = 0;
        QElapsedTimer waited;
        waited.start();
        bool lockTaken = false;
        EXPECT_FALSE(CommitWhileAnswering(Writer(), c.patienceMsec, [&] { ++calls; return c.answer; }, &lockTaken))
            << c.what;
        EXPECT_LT(waited.elapsed(), 30000) << c.what;
        EXPECT_EQ(lockTaken, c.lockTaken) << c.what;
        EXPECT_GE(calls, 1) << c.what;
        EXPECT_FALSE(writer.InTransaction()) << c.what << ": rolled back";
        // The reader's commit frees the lock so the count can be read; zero rows shows the insert
        // was rolled back rather than left pending.
        ASSERT_TRUE(ExecuteSql(Reader(), QStringLiteral("COMMIT")));
        EXPECT_EQ(StoredRows(), 0) << c.what;
        // The next case begins as the fixture did.
        ASSERT_TRUE(ExecuteSql(Reader(), QStringLiteral("BEGIN")));
        ASSERT_EQ(GetSqlIntNoThrowOf(Reader(), QStringLiteral("SELECT count(*) FROM t")), 0);
        ASSERT_TRUE(BeginTransaction(Writer()));
        ASSERT_TRUE(ExecuteSql(Writer(), QStringLiteral("INSERT INTO t VALUES(1)")));
    }
    // Ends the read transaction that the last iteration reopened.
    ASSERT_TRUE(ExecuteSql(Reader(), QStringLiteral("COMMIT")));
}

} // namespace
