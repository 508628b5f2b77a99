/*
 * Checks ListCellReads, which serves list cells through a loader and keeps the last value each key
 * showed. While another connection holds an exclusive lock, a read gives back the kept value, or
 * an empty QVariant for a key never shown, and the object reports the database held and later
 * emits RetryDue. Once the lock is gone, a read loads the value afresh.
 */
#include "db/ListCellReads.h"
#include "db/SqlRoutines.h"
#include "tests/support/WaitForSignals.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A page's list cells, read as the list paints, while another program holds the database.

namespace {

class ListCellReadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("cells.zeldb7"));
        window.Open(path, sqliteplus::Connection::kOpenCreate);
        ASSERT_TRUE(ExecuteSql(Handle(), QStringLiteral("CREATE TABLE t(x INTEGER)")));
        ASSERT_TRUE(ExecuteSql(Handle(), QStringLiteral("INSERT INTO t VALUES(1)")));
        other.Open(path);
    }

    sqliteplus::StatementPtr Handle() { return sqliteplus::NewStatement(window); }
    QVariant Cell(ListCellReads &cells, int qid)
    {
        // Each cell's loader reads the table's largest value, so a fresh read after the other
        // connection's insert shows 2 where the kept value is 1.
        return cells.Read(ListCellReads::Key(qid, 0, Qt::DisplayRole),
                          [this] { return GetSqlIntNoThrowOf(Handle(), QStringLiteral("SELECT max(x) FROM t")); });
    }
    bool Other(const QString &sql) { return ExecuteSql(sqliteplus::NewStatement(other), sql); }

    QTemporaryDir dir;
    sqliteplus::Connection window;
    sqliteplus::Connection other;
};

TEST_F(ListCellReadsTest, WhileTheDatabaseIsHeldCellsShowWhatTheyShowedAndAreReadAgainOnceItFrees)
{
    ListCellReads cells(window);
    QSignalSpy retries(&cells, &ListCellReads::RetryDue);
    EXPECT_EQ(Cell(cells, 1).toInt(), 1);

    ASSERT_TRUE(Other(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(Other(QStringLiteral("INSERT INTO t VALUES(2)")));
    QElapsedTimer painting;
    painting.start();
    // A paint of many cells: one short wait for the first, none for the others.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Cell(cells, 1).toInt(), 1);
    EXPECT_FALSE(Cell(cells, 2).isValid()) << "a cell never shown stays empty";
    // Fifty reads staying under half the busy timeout shows they did not each wait it out.
    EXPECT_LT(painting.elapsed(), sqliteplus::Connection::kBusyTimeoutMsec / 2);
    EXPECT_TRUE(cells.DatabaseHeld());

    // RetryDue arrives without any further read; when the first signal comes, the lock is still
    // held.
    ASSERT_TRUE(WaitForSignals(retries, 1));
    EXPECT_EQ(Cell(cells, 1).toInt(), 1) << "still held: the next try waits again";
    ASSERT_TRUE(Other(QStringLiteral("COMMIT")));
    // The second signal follows the other connection's commit, and the read after it sees the new
    // row.
    ASSERT_TRUE(WaitForSignals(retries, 2));
    EXPECT_EQ(Cell(cells, 1).toInt(), 2);
    EXPECT_FALSE(cells.DatabaseHeld());
}

} // namespace
