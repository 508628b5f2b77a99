/*
 * Tests the cache of compiled statements that a Connection keeps. Repeated text is compiled once,
 * and a text already in use by a live cursor gets a second statement. A kept statement is reset
 * when its cursor ends, so it holds no read lock, and the cache holds at most kCapacity entries
 * and ends when the connection closes. Statements() yields a weak reference, so Kept reads the
 * cache size only while the connection is open.
 */
#include "db/sqliteplus/PreparedStatementCache.h"
#include "db/sqliteplus/QueryException.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sqliteplus;

namespace {

class PreparedStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.Open(Path(), Connection::kOpenCreate);
        handle = NewStatement(connection);
        handle->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
    }
    QString Path() const { return dir.filePath(QStringLiteral("cache.zeldb7")); }
    int Kept() const { return connection.Statements().lock()->Size(); }
    int Count()
    {
        CursorPtr cursor = handle->Query(QStringLiteral("SELECT count(*) FROM t"));
        // Gives -1 if the count query yields no row.
        return cursor->Next() ? cursor->GetInt(0) : -1;
    }

    QTemporaryDir dir;
    Connection connection;
    StatementPtr handle;
};

TEST_F(PreparedStatements, ARowLoopCompilesItsStatementOnceAndTheSameTextMayRunTwiceAtOnce)
{
    // One hundred runs of one text leave one cached statement.
    for (int i = 0; i < 100; ++i)
        handle->Execute(QStringLiteral("INSERT INTO t VALUES(?, ?)"), {i, QStringLiteral("名前%1").arg(i)});
    EXPECT_EQ(Kept(), 1);
    EXPECT_EQ(Count(), 100);

    // The same text inside its own loop: the inner cursor gets a statement of its own.
    const QString byId = QStringLiteral("SELECT name FROM t WHERE id >= ? ORDER BY id");
    // Ids 98 and 99 match, so the outer loop runs twice, each time opening an inner cursor on the
    // same text with a different binding.
    CursorPtr outer = handle->Query(byId, {98});
    int rows = 0;
    while (outer->Next()) {
        CursorPtr inner = handle->Query(byId, {0});
        ASSERT_TRUE(inner->Next());
        EXPECT_EQ(inner->GetString(0), QStringLiteral("名前0")) << "its bindings are its own";
        ++rows;
    }
    EXPECT_EQ(rows, 2);
    outer.reset();
    // Three statements are kept: the insert, the count, and one of the two selects, while the
    // other select is not kept.
    EXPECT_EQ(Kept(), 3) << "the insert, the count and one of the two selects";
}

TEST_F(PreparedStatements, AKeptStatementHoldsNoLockAndStartsAfresh)
{
    for (int i = 0; i < 3; ++i)
        handle->Execute(QStringLiteral("INSERT INTO t VALUES(?, 'x')"), {i});
    {
        CursorPtr partly = handle->Query(QStringLiteral("SELECT id FROM t ORDER BY id"));
        // Leaving the scope here ends the cursor in the middle of its result.
        ASSERT_TRUE(partly->Next()); // left on its first row
    }
    // Another connection writes at once: the read above was reset when its cursor ended.
    Connection other;
    other.Open(Path());
    QElapsedTimer clock;
    clock.start();
    NewStatement(other)->Execute(QStringLiteral("INSERT INTO t VALUES(10, 'y')"));
    // Finishing in under half the busy timeout shows that the write did not wait for a lock left
    // by the cursor above.
    EXPECT_LT(clock.elapsed(), Connection::kBusyTimeoutMsec / 2);

    CursorPtr again = handle->Query(QStringLiteral("SELECT id FROM t ORDER BY id"));
    ASSERT_TRUE(again->Next());
    // After the earlier partial read, the same text starts again at the first row.
    EXPECT_EQ(again->GetInt(0), 0) << "from the first row again";
}

TEST_F(PreparedStatements, TheCacheIsBoundedAndEndsWithTheConnection)
{
    // kCapacity + 10 distinct texts leave exactly kCapacity statements in the cache.
    for (int i = 0; i < PreparedStatementCache::kCapacity + 10; ++i)
        handle->Query(QStringLiteral("SELECT %1").arg(i))->Next();
    EXPECT_EQ(Kept(), PreparedStatementCache::kCapacity);

    // A compile error throws, and so does a text that holds only a comment and no statement.
    EXPECT_THROW(handle->Query(QStringLiteral("SELECT FROM nowhere")), QueryException);
    EXPECT_THROW(handle->Query(QStringLiteral("  -- nothing")), QueryException);

    CursorPtr outliving = handle->Query(QStringLiteral("SELECT id FROM t"));
    // Closing while a cursor is still alive ends the cache, so the weak reference expires.
    connection.Close();
    EXPECT_TRUE(connection.Statements().expired());
    outliving.reset(); // finalized by itself, the cache being gone

    // A reopened connection starts with an empty cache; the table from SetUp is still there, with
    // no rows.
    connection.Open(Path());
    EXPECT_EQ(Kept(), 0);
    EXPECT_EQ(Count(), 0);
}

} // namespace
