/*
 * Checks ReadSnapshot, which opens a read transaction on a connection, using a short patience in
 * place of the busy timeout, and ends it when destroyed or when End is called. Only an exclusive
 * lock held by another connection refuses it. A write lock with an uncommitted write still lets it
 * read the committed rows. While it stands, another connection cannot commit; inside a transaction
 * already open, it reads that transaction's writes and leaves ending the transaction to the
 * caller.
 */
#include "db/ReadSnapshot.h"
#include "db/SqlRoutines.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A window's reads under one read lock, taken with a short patience.

namespace {

// Short enough that a refused snapshot returns well within half the usual busy timeout.
constexpr int kPatienceMsec = 20;

class ReadSnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("snapshot.zeldb7"));
        window.Open(path, sqliteplus::Connection::kOpenCreate);
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(window), QStringLiteral("CREATE TABLE t(x INTEGER)")));
        ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(window), QStringLiteral("INSERT INTO t VALUES(1)")));
        other.Open(path);
    }

    int Rows() { return GetSqlIntNoThrowOf(sqliteplus::NewStatement(window), QStringLiteral("SELECT count(*) FROM t")); }
    bool Other(const QString &sql) { return ExecuteSql(sqliteplus::NewStatement(other), sql); }

    QTemporaryDir dir;
    QString path;
    sqliteplus::Connection window;
    sqliteplus::Connection other;
};

TEST_F(ReadSnapshotTest, IsRefusedWithinItsPatienceOnlyWhileAnotherProgramKeepsReadersOut)
{
    const struct
    {
        const char *what;
        QStringList held;
        bool taken;
    } cases[] = {
        {"nothing held", {}, true},
        {"an exclusive lock", {QStringLiteral("BEGIN EXCLUSIVE")}, false},
        {"a write lock and a write", {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("INSERT INTO t VALUES(2)")}, true},
    };
    for (const auto &c : cases) {
        // The other connection takes its locks before the snapshot is tried.
        for (const QString &sql : c.held)
            ASSERT_TRUE(Other(sql)) << c.what;
        QElapsedTimer waited;
        waited.start();
        {
            const ReadSnapshot snapshot(window, kPatienceMsec);
            EXPECT_EQ(snapshot.Taken(), c.taken) << c.what;
            if (snapshot.Taken())
                EXPECT_EQ(Rows(), 1) << c.what << ": only what was committed is read";
        }
        // Staying under half the busy timeout shows the refusal came from the short patience, not
        // the usual timeout.
        EXPECT_LT(waited.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2) << c.what;
        EXPECT_FALSE(window.InTransaction()) << c.what;
        EXPECT_EQ(window.BusyTimeout(), sqliteplus::Connection::kBusyTimeoutMsec) << c.what << ": patience given back";
        if (!c.held.isEmpty())
            ASSERT_TRUE(Other(QStringLiteral("ROLLBACK"))) << c.what;
    }
}

TEST_F(ReadSnapshotTest, KeepsOtherWritersFromCommittingUntilItEnds)
{
    ReadSnapshot snapshot(window, kPatienceMsec);
    ASSERT_TRUE(snapshot.Taken());
    // A short timeout makes the other connection's blocked commit fail quickly instead of waiting.
    other.SetBusyTimeout(kPatienceMsec);
    ASSERT_TRUE(Other(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(Other(QStringLiteral("INSERT INTO t VALUES(2)")));
    EXPECT_FALSE(Other(QStringLiteral("COMMIT"))) << "the reads in the snapshot see one state";
    EXPECT_EQ(Rows(), 1);
    snapshot.End();
    EXPECT_TRUE(Other(QStringLiteral("COMMIT")));
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ReadSnapshotTest, InsideAnOpenTransactionThatOneReads)
{
    ASSERT_TRUE(BeginTransaction(sqliteplus::NewStatement(window)));
    ASSERT_TRUE(ExecuteSql(sqliteplus::NewStatement(window), QStringLiteral("INSERT INTO t VALUES(2)")));
    {
        const ReadSnapshot snapshot(window, kPatienceMsec);
        EXPECT_TRUE(snapshot.Taken());
        // The snapshot sees the uncommitted second row because it reads within the caller's
        // transaction.
        EXPECT_EQ(Rows(), 2);
    }
    EXPECT_TRUE(window.InTransaction()) << "the caller's transaction is the caller's to end";
    EXPECT_TRUE(CommitTransaction(sqliteplus::NewStatement(window)));
}

} // namespace
