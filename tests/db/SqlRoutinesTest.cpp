/*
 * Exercises the SqlRoutines helpers on a scratch SQLite file holding table t(k INTEGER PRIMARY
 * KEY, v TEXT). It covers formatted statements that report failure as false plus a stderr trace,
 * single-value and integer-list queries and what they yield when no row matches, and row callbacks
 * the caller can stop. It also covers begin and commit while another connection holds a lock. The
 * fixture gives each TEST_F its own temporary directory, connection, statement handle and empty
 * table, so no test sees another's rows. The plain TEST cases at the end need no database and
 * check SqlFormatArgs, LIKE escaping and JsonArray.
 */
#include "db/SqlRoutines.h"
#include "tests/support/TestSql.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <clocale>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace sqliteplus;

namespace {

// SetUp runs before each test body, and an ASSERT failure inside it keeps that body from running.
class SqlRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // kOpenCreate is needed because the temporary directory starts empty. Later tests open the
        // same r.zeldb7 path from other connections without the flag, so those connections join
        // this file.
        connection.Open(dir.filePath(QStringLiteral("r.zeldb7")), Connection::kOpenCreate);
        handle = NewStatement(connection);
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)")));
    }
    // Declared before connection, so it is destroyed after it: the database is closed before the
    // directory and its file are removed.
    QTemporaryDir dir;
    Connection connection;
    StatementPtr handle;
};

TEST_F(SqlRoutines, ExecuteSqlTurnsFailuresIntoFalse)
{
    // The escaped text keeps its apostrophe from ending the '%s' literal, and the read at the end
    // of this test gets exactly it's back.
    EXPECT_TRUE(ExecuteSqlFormat(handle, u"INSERT INTO t VALUES(%d,'%s')", 1, EscapeSqlQuotes(QStringLiteral("it's"))));
    testing::internal::CaptureStderr();
    // Key 1 already exists, so the insert breaks the primary key. ExecuteSqlFormat returns false
    // instead of throwing and writes both the formatted statement and the exception to stderr,
    // captured here to check both lines.
    EXPECT_FALSE(ExecuteSqlFormat(handle, u"INSERT INTO t VALUES(%d,'x')", 1));
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("sql : INSERT INTO t VALUES(1,'x')\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("QueryException : "), std::string::npos) << trace;
    // ExecuteSql accepts a SELECT too and returns true without handing back any rows.
    EXPECT_TRUE(ExecuteSql(handle, QStringLiteral("SELECT * FROM t"))) << "a query is a statement too";

    QString value;
    EXPECT_TRUE(GetSqlString(handle, value, u"SELECT v FROM t WHERE k=%d", 1));
    EXPECT_EQ(value, QStringLiteral("it's"));
}

TEST_F(SqlRoutines, SingleValueQueriesAndTheirResultsWhenNothingIsFound)
{
    // Row 1 exists but its v is NULL, which the next checks tell apart from a missing row.
    ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(1, NULL)"));

    QString out = QStringLiteral("unchanged");
    // No row has k=2: the call returns false and out keeps its earlier text.
    EXPECT_FALSE(GetSqlString(handle, out, u"SELECT v FROM t WHERE k=%d", 2));
    EXPECT_EQ(out, QStringLiteral("unchanged"));
    // A NULL value still counts as found: the call returns true and sets out to the empty string.
    EXPECT_TRUE(GetSqlString(handle, out, u"SELECT v FROM t WHERE k=%d", 1));
    EXPECT_EQ(out, QString());

    // count(*) always yields a row, so a real 0 comes back; the next query has no row and gives -1
    // instead.
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t WHERE k=%d", 2), 0);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT k FROM t WHERE k=%d", 2), -1);
    // A fresh table's maximum is NULL: a failure, never a crash.
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT max( (SELECT max(k) FROM t WHERE k>%d)+1, %d)", 5, 1000000), -1);

    // Where GetSqlIntNoThrow gives -1, getSqlInt throws a QString; a malformed statement throws a
    // QString as well.
    try {
        getSqlInt(handle, u"SELECT k FROM t WHERE k=%d", 2);
        FAIL();
    } catch (const QString &e) {
        EXPECT_EQ(e, QStringLiteral("Exception caught"));
    }
    EXPECT_THROW(getSqlInt(handle, u"SELECT broken FROM"), QString);
}

TEST_F(SqlRoutines, IntListAppendsAndKeepsWhatCameBeforeAFailure)
{
    // Inserted out of order, so that the query's ORDER BY, not insertion order, yields 1, 2, 3.
    for (int k : {3, 1, 2})
        ExecuteSqlFormat(handle, u"INSERT INTO t VALUES(%d,'')", k);
    // The 99 already in the vector shows that results are appended after existing items rather
    // than replacing them.
    std::vector<int> ids = {99};
    EXPECT_TRUE(GetSqlIntList(handle, ids, u"SELECT k FROM t ORDER BY k"));
    EXPECT_EQ(ids, (std::vector<int>{99, 1, 2, 3}));
    // A query that fails returns false and leaves the four items already collected.
    EXPECT_FALSE(QueryIntColumn(handle, ids, QStringLiteral("SELECT k FROM nowhere")));
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(SqlRoutines, EachRowIsHandedUntilTheCallerStops)
{
    for (int k : {1, 2, 3})
        ExecuteSqlFormat(handle, u"INSERT INTO t VALUES(%d,'v%d')", k, k);
    // The ? takes its value from the braced list given to ForEachRow.
    const QString sql = QStringLiteral("SELECT k, v FROM t WHERE k>=? ORDER BY k");
    QStringList seen;
    // collect(stopAt) builds a callback that records column v and then returns false, stopping the
    // walk, once it has handled the row whose k equals stopAt. With 0 no row matches, so every row
    // is handed. Example: from k>=1 with stopAt 2, row 1 records v1 and continues, row 2 records
    // v2 and stops, and ForEachRow returns false.
    auto collect = [&seen](int stopAt) {
        return [&seen, stopAt](const SqliteCursor &row) {
            seen << row.GetString(1);
            return row.GetInt(0) != stopAt;
        };
    };

    // From k>=2 the callback never stops, so both rows are seen and ForEachRow returns true.
    EXPECT_TRUE(ForEachRow(handle, sql, {2}, collect(0)));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("v2"), QStringLiteral("v3")}));
    seen.clear();
    EXPECT_FALSE(ForEachRow(handle, sql, {1}, collect(2)));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("v1"), QStringLiteral("v2")}));
    seen.clear();
    testing::internal::CaptureStderr();
    // An unknown table fails before any row: ForEachRow returns false, a QueryException line goes
    // to stderr, and the callback never runs.
    EXPECT_FALSE(ForEachRow(handle, QStringLiteral("SELECT k FROM nowhere"), {}, collect(0)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("QueryException : "), std::string::npos);
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(SqlRoutines, FailedCommitRollsBack)
{
    ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(1,'kept')"));
    // The insert of key 7 inside this transaction is what the failed commit must take away; key 1
    // was committed before it.
    ASSERT_TRUE(BeginTransaction(handle));
    ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(7,'a')"));
    // A reader holding a shared lock on another connection makes COMMIT fail with "busy".
    Connection reader;
    reader.Open(dir.filePath(QStringLiteral("r.zeldb7")));
    StatementPtr readerHandle = NewStatement(reader);
    // Zero busy timeouts on both connections make the lock conflict fail the commit at once
    // instead of waiting for the reader.
    ExecuteSql(readerHandle, QStringLiteral("PRAGMA busy_timeout=0"));
    ExecuteSql(handle, QStringLiteral("PRAGMA busy_timeout=0"));
    // Stepping the reader's cursor once opens its read and takes the shared lock, which stays held
    // while the cursor lives.
    CursorPtr holding = readerHandle->Query(QStringLiteral("SELECT k FROM t"));
    holding->Next(); // keeps the shared lock until the cursor goes
    // Only a rollback-journal commit needs the exclusive lock the reader blocks.
    testing::internal::CaptureStderr();
    // stderr is captured only to keep the expected failure's trace out of the test output.
    bool committed = CommitTransaction(handle);
    testing::internal::GetCapturedStderr();
    // The cursor is dropped before the checks, so the reader's lock no longer affects them.
    holding.reset();
    EXPECT_FALSE(committed);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t"), 1) << "the failed transaction was rolled back";
    // A second begin succeeding shows that the failed commit left no transaction open.
    EXPECT_TRUE(BeginTransaction(handle)) << "no transaction is left open";
    EXPECT_TRUE(CommitTransaction(handle));
}

// Tells the test once that the connection waits for a lock (or that its writer ended
// without waiting), and keeps waiting until a generous deadline, so a fault fails the test
// instead of hanging it.
struct LockWait
{
    // Fulfilled once: when the second writer is first blocked, or when it ends, whichever comes
    // first.
    std::promise<void> waiting;
    // exchange lets only the first of the two threads that call Tell set the promise; a second
    // set_value would throw std::future_error.
    std::atomic<bool> told{false};
    // Fixed 30 seconds after the struct is built; past that point the handler gives up instead of
    // hanging the test.
    std::chrono::steady_clock::time_point giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);

    void Tell()
    {
        if (!told.exchange(true))
            waiting.set_value();
    }
    // Busy handler in the form that sqlite3_busy_handler calls while a lock is refused. The int is
    // the retry count and is ignored here. A nonzero return tells SQLite to try again, and zero
    // makes the call fail as busy.
    static int OnBusy(void *self, int)
    {
        auto *wait = static_cast<LockWait *>(self);
        wait->Tell();
        // Yields rather than sleeping, so the retry comes soon after the lock is freed.
        std::this_thread::yield();
        return std::chrono::steady_clock::now() < wait->giveUp ? 1 : 0;
    }
};

// A second program writes while the first holds the write lock: its transaction, which
// reads before it writes like the run writer's, waits for the lock and lands.
TEST_F(SqlRoutines, SecondWriterWaitsForTheLockAndLands)
{
    // The first connection opens a transaction and writes, taking the write lock that the second
    // writer must wait for.
    ASSERT_TRUE(BeginTransaction(handle));
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(1,'first')")));

    Connection other;
    other.Open(dir.filePath(QStringLiteral("r.zeldb7")));
    LockWait wait;
    // Every lock refusal on the other connection now goes to LockWait::OnBusy, with &wait as its
    // first argument.
    sqlite3_busy_handler(other.Handle(), &LockWait::OnBusy, &wait);
    bool landed = false;
    // The thread runs a transaction that reads before it writes. landed is read only after join,
    // which orders the thread's write before that read.
    std::thread second([&] {
        StatementPtr h = NewStatement(other);
        landed = BeginTransaction(h) && GetSqlIntNoThrow(h, u"SELECT count(*) FROM t WHERE k=2") == 0
                 && ExecuteSql(h, QStringLiteral("INSERT INTO t VALUES(2,'second')")) && CommitTransaction(h);
        // Tells also when the writer ends, in case it never met the lock, so the main thread's
        // wait can finish.
        wait.Tell();
    });
    // Only after the second writer is blocked does the first commit, freeing the lock that the
    // writer's next retry takes.
    wait.waiting.get_future().wait();
    EXPECT_TRUE(CommitTransaction(handle));
    second.join();
    EXPECT_TRUE(landed);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t"), 2);
}

TEST_F(SqlRoutines, RealsAreWrittenInTheCLocale)
{
    // The pointer that setlocale returns may be overwritten by a later setlocale call, so its text
    // is copied before the loop changes the locale.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    for (const char *locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // Locales not installed on the machine are skipped.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        // German and French locales print a decimal comma in printf-style output; the expected
        // text keeps the point that SQL needs.
        EXPECT_EQ(SqlFormatArgs(u"%lf|%.2f", 1.5, 2.25), QStringLiteral("1.500000|2.25")) << locale;
    }
    // Restores the locale read at the start.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(SqlQuoting, LikeWildcardsEscaped)
{
    // Each %, _ and backslash gets a backslash before it, so 50%_a\b' becomes 50\%\_a\\b'; the
    // apostrophe is left alone.
    EXPECT_EQ(EscapeLikeWildcards(QStringLiteral("50%_a\\b'")), QStringLiteral("50\\%\\_a\\\\b'"));
}

TEST(SqlQuoting, IdsAsJsonArray)
{
    // An empty list gives just the two brackets, with no stray comma.
    EXPECT_EQ(JsonArray({}), QByteArray("[]"));
    // The smallest int is written as -2147483647 - 1 because 2147483648 is no int literal, so
    // negating it would give a wider type.
    const int ids[] = {7, -1, 2147483647, -2147483647 - 1};
    EXPECT_EQ(JsonArray(ids), QByteArray("[7,-1,2147483647,-2147483648]"));
}

TEST(SqlFormatting, ConversionsFlagsAndLongTexts)
{
    struct Case { QString got; QString expected; };
    // Notable rows: %05d pads -42 to width five after the sign, giving -0042, and %ls takes a
    // narrow string. %u prints -1 as 2^32 - 1 = 4294967295, and %I64d and %lld read 64-bit values,
    // with 2^40 = 1099511627776. %.2s cuts the text to two characters, %4s pads it on the left,
    // and %d given the QString "12abc" reads its leading digits, 12.
    const Case cases[] = {
        {SqlFormatArgs(u"%d|%5d|%-5d|%05d|%+d", 42, 42, 42, -42, 7), QStringLiteral("42|   42|42   |-0042|+7")},
        {SqlFormatArgs(u"%02d:%02d", 7, 5), QStringLiteral("07:05")},
        {SqlFormatArgs(u"%s=%ls %%", QStringLiteral("名前"), "x"), QStringLiteral("名前=x %")},
        {SqlFormatArgs(u"%f %.3f %lf", 1.0, 2.5, -0.125), QStringLiteral("1.000000 2.500 -0.125000")},
        {SqlFormatArgs(u"%x %X %u", 255, 255, -1), QStringLiteral("ff FF 4294967295")},
        {SqlFormatArgs(u"%I64d %lld", qint64(1) << 40, 3LL), QStringLiteral("1099511627776 3")},
        {SqlFormatArgs(u"%.2s|%4s", QStringLiteral("abc"), QStringLiteral("z")), QStringLiteral("ab|   z")},
        {SqlFormatArgs(u"%d", QStringLiteral("12abc")), QStringLiteral("12")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);

    // No fixed buffer: a long statement keeps its tail (a cut one could lose its WHERE).
    QString longText(20000, u'x');
    // A 20000-character value would overflow any small fixed buffer; the check is that the WHERE
    // clause after it survives.
    QString sql = SqlFormatArgs(u"UPDATE t SET v='%s' WHERE k=%d", longText, 5);
    EXPECT_TRUE(sql.endsWith(QStringLiteral("' WHERE k=5")));
}

} // namespace
