/*
 * Tests the sqliteplus wrapper directly. It covers UTF-8 storage of Japanese text, the cursor's
 * life and its errors on missing rows, NULL values and bad column indexes, and text-to-number
 * reading. It also covers compile and execute errors, bound parameters, shared statement handles,
 * and the exceptions and format check of Open. The last tests put two connections on one file: a
 * busy timeout that waits, readers that keep reading during a large write transaction, and a read
 * refused by an exclusive lock that reports one error.
 */
#include "db/sqliteplus/ConnectionException.h"
#include "db/sqliteplus/OutOfBoundsException.h"
#include "db/sqliteplus/QueryException.h"
#include "db/sqliteplus/SqliteCursor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace sqliteplus;

namespace {

class SqliteWrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.Open(Path(), Connection::kOpenCreate);
        handle = NewStatement(connection);
        handle->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n TEXT)"));
    }
    // Each test gets its own file in its own directory.
    QString Path() const { return dir.filePath(QStringLiteral("test.zeldb7")); }

    QTemporaryDir dir;
    Connection connection;
    StatementPtr handle;
};

TEST_F(SqliteWrapper, JapaneseTextRoundTripsAsUtf8)
{
    // The NULL key gets rowid 1, which LastInsertRowId reports.
    handle->Execute(QStringLiteral("INSERT INTO t VALUES (NULL, '中学校 学校・教室', '1')"));
    EXPECT_EQ(connection.LastInsertRowId(), 1);
    CursorPtr cursor = handle->Query(QStringLiteral("SELECT name FROM t"));
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->GetString(0), QStringLiteral("中学校 学校・教室"));
    CursorPtr raw = handle->Query(QStringLiteral("SELECT hex(name) FROM t"));
    ASSERT_TRUE(raw->Next());
    // SQLite's hex() writes upper-case digits, so the stored bytes are compared with the
    // upper-case hex of the UTF-8 encoding.
    EXPECT_EQ(raw->GetString(0), QString::fromLatin1(QStringLiteral("中学校 学校・教室").toUtf8().toHex().toUpper()));
}

TEST_F(SqliteWrapper, CursorLifecycleAndColumnErrors)
{
    // A query with no rows: Next returns false at once and again after that, and RowCount is 0.
    CursorPtr empty = handle->Query(QStringLiteral("SELECT name FROM t"));
    EXPECT_FALSE(empty->Next());
    EXPECT_EQ(empty->RowCount(), 0);
    EXPECT_FALSE(empty->Next()) << "a finished cursor is not stepped again";
    try {
        // Reading before any row throws a QueryException with code 0 and a fixed message.
        empty->GetString(0);
        FAIL();
    } catch (const QueryException &e) {
        EXPECT_STREQ(e.what(), "QueryException");
        EXPECT_EQ(e.Message(), QStringLiteral("SqliteCursor has never gotten a row yet."));
        EXPECT_EQ(e.Code(), 0);
    }

    // name is NULL and n holds '12abc'.
    handle->Execute(QStringLiteral("INSERT INTO t VALUES (NULL, NULL, '12abc')"));
    CursorPtr row = handle->Query(QStringLiteral("SELECT name, n FROM t"));
    ASSERT_TRUE(row->Next());
    // GetString turns NULL into an empty string, while GetInt on the same NULL throws.
    EXPECT_EQ(row->GetString(0), QString()) << "NULL reads as the empty string";
    EXPECT_THROW(row->GetInt(0), QueryException) << "NULL is no number";
    // Index 2 is past the two columns and -1 is below them; both throw OutOfBoundsException rather
    // than QueryException.
    EXPECT_THROW(row->GetString(2), OutOfBoundsException);
    EXPECT_THROW(row->GetString(-1), OutOfBoundsException);
}

TEST_F(SqliteWrapper, NumbersAreReadAsAtoiAndAtofReadThem)
{
    struct Case { const char *text; int asInt; double asReal; };
    // Each text is read as its leading number, as atoi and atof do: leading spaces and a sign are
    // accepted, reading stops at the first other character, and text with no digits gives 0. For
    // example, 2.5x gives 2 as an int but 2.5 as a real.
    const Case cases[] = {
        {"12abc", 12, 12}, {"abc", 0, 0}, {"  -7", -7, -7}, {"", 0, 0}, {"2.5x", 2, 2.5}, {"+3", 3, 3},
    };
    for (const Case &c : cases) {
        // None of the texts contains a quote, so each fits in the SQL literal as it stands.
        CursorPtr cursor = handle->Query(QStringLiteral("SELECT '%1'").arg(QString::fromLatin1(c.text)));
        ASSERT_TRUE(cursor->Next());
        EXPECT_EQ(cursor->GetInt(0), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(cursor->GetDouble(0), c.asReal) << c.text;
    }
}

TEST_F(SqliteWrapper, CompileAndExecuteFailuresCarryTheirMessages)
{
    try {
        // A statement of only spaces compiles to nothing and throws with code 0.
        handle->Query(QStringLiteral("   "));
        FAIL();
    } catch (const QueryException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Can't compile sql."));
        EXPECT_EQ(e.Code(), 0);
    }
    // An unknown table fails at compile time, for Query and for Execute alike.
    EXPECT_THROW(handle->Query(QStringLiteral("SELECT nothing FROM nowhere")), QueryException);
    EXPECT_THROW(handle->Execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")), QueryException);
}

TEST_F(SqliteWrapper, BoundParametersAreNeverSql)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    // The text goes in as a bound value, so its quote and semicolon are data. The later query on t
    // shows that the table still exists and the value was stored verbatim.
    handle->Execute(QStringLiteral("INSERT INTO t VALUES (NULL, ?, ?)"), {hostile, 5});
    CursorPtr cursor = handle->Query(QStringLiteral("SELECT name, n FROM t WHERE name = ?"), {hostile});
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->GetString(0), hostile);
    EXPECT_EQ(cursor->GetInt(1), 5);
}

TEST_F(SqliteWrapper, StatementHandlesShareOneStatement)
{
    // StatementPtr copies share ownership: assigning the same handle again leaves the count at 2,
    // and a copy of an empty pointer stays empty.
    StatementPtr copy = handle;
    copy = handle;
    EXPECT_EQ(handle.use_count(), 2);
    StatementPtr empty;
    StatementPtr copyOfEmpty = empty;
    EXPECT_FALSE(copyOfEmpty);
}

TEST(SqliteConnection, OpeningFailuresAreConnectionExceptions)
{
    QTemporaryDir dir;
    Connection connection;

    const QString missing = dir.filePath(QStringLiteral("missing.zeldb7"));
    // Without kOpenCreate a missing file is an error, and no file is created.
    EXPECT_THROW(connection.Open(missing), ConnectionException);
    EXPECT_FALSE(QFile::exists(missing)) << "a missing file is created only on request";

    try {
        // A directory is no database, and the error is not marked as the old format.
        connection.Open(dir.path());
        FAIL();
    } catch (const ConnectionException &e) {
        EXPECT_STREQ(e.what(), "ConnectionException");
        EXPECT_FALSE(e.IsOldFormat());
    }

    QFile garbage(dir.filePath(QStringLiteral("garbage.zeldb7")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'z' carry no SQLite header, so Open fails and leaves the connection closed.
    garbage.write(QByteArray(4096, 'z'));
    garbage.close();
    EXPECT_THROW(connection.Open(garbage.fileName()), ConnectionException);
    EXPECT_FALSE(connection.IsOpen());

    QFile old(dir.filePath(QStringLiteral("old.zeldb7")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This header text begins an SQLite 2 file. Open flags the error as the old format, and
    // IsSqlite2DatabaseFile detects the file on its own.
    old.write("** This file contains an SQLite 2.1 database **");
    old.write(QByteArray(1000, '\0'));
    old.close();
    try {
        connection.Open(old.fileName());
        FAIL();
    } catch (const ConnectionException &e) {
        EXPECT_TRUE(e.IsOldFormat());
    }
    EXPECT_TRUE(IsSqlite2DatabaseFile(old.fileName()));
}

TEST(SqliteConnection, WaitsForAnotherWritersLockInsteadOfFailingAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.zeldb7"));
    Connection first;
    first.Open(path, Connection::kOpenCreate);
    StatementPtr a = NewStatement(first);
    a->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    // The first connection takes the write lock before the second one opens.
    a->Execute(QStringLiteral("BEGIN IMMEDIATE"));

    Connection second;
    second.Open(path);
    // With a busy timeout the write waits; end the first transaction from a timer while it does.
    std::thread releaser([&] {
        // The commit runs on this thread 200 ms later, while the second connection's insert is
        // already waiting for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        a->Execute(QStringLiteral("COMMIT"));
    });
    // No exception means the insert waited out the 200 ms lock, so the busy timeout Open sets is
    // longer than that.
    EXPECT_NO_THROW(NewStatement(second)->Execute(QStringLiteral("INSERT INTO t VALUES (1)")));
    releaser.join();
}

// Two programs on one database file with a table t: the first writes or holds the lock, the
// other is refused at once by a lock instead of waiting for it.
class TwoProgramsOnOneFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("shared.zeldb7"));
        owner.Open(path, Connection::kOpenCreate);
        first = NewStatement(owner);
        first->Execute(QStringLiteral("CREATE TABLE t (x)"));
        other.Open(path);
        // A zero busy timeout makes every lock conflict on other fail at once, so these tests tell
        // refusal apart from waiting.
        other.SetBusyTimeout(0);
    }

    QTemporaryDir dir;
    Connection owner;
    StatementPtr first;
    Connection other;
};

// A large write transaction of one program (an import) leaves the other program reading
// until it commits: its changed pages are not written into the file, which would lock out
// every reader, before it ends.
TEST_F(TwoProgramsOnOneFile, OtherProgramsReadWhileALargeWriteTransactionRuns)
{
    StatementPtr r = NewStatement(other);

    // 20 MB, ten times the pages SQLite keeps in memory by default.
    first->Execute(QStringLiteral("BEGIN IMMEDIATE"));
    // Inserts 2000 rows of 10000 random bytes, 20 MB, inside the still-open transaction.
    first->Execute(QStringLiteral("INSERT INTO t SELECT randomblob(10000) FROM (WITH RECURSIVE c(n) AS "
                                  "(SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) SELECT n FROM c)"));
    // The other connection reads without error and sees none of the uncommitted rows.
    CursorPtr during = r->Query(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_NO_THROW(during->Next());
    EXPECT_EQ(during->GetInt(0), 0);
    during.reset();
    first->Execute(QStringLiteral("COMMIT"));
    CursorPtr after = r->Query(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(after->Next());
    // After the commit, all 2000 rows are visible.
    EXPECT_EQ(after->GetInt(0), 2000);
}

// A read shut out by another program's exclusive lock throws once; the cursor it leaves
// behind adds no second error line, so a window that tries again every few hundred
// milliseconds while the lock is held fills no log with it.
TEST_F(TwoProgramsOnOneFile, AReadShutOutByALockIsReportedOnceByItsThrow)
{
    // BEGIN EXCLUSIVE takes the exclusive lock at once, shutting out readers on other.
    first->Execute(QStringLiteral("BEGIN EXCLUSIVE"));

    testing::internal::CaptureStderr();
    {
        CursorPtr cursor = NewStatement(other)->Query(QStringLiteral("SELECT count(*) FROM t"));
        // The read fails at its first step, and the cursor is destroyed at the brace after it.
        EXPECT_THROW(cursor->Next(), QueryException);
    }
    const std::string traced = testing::internal::GetCapturedStderr();
    // The cursor's destructor must write nothing naming ~SqliteCursor to stderr.
    EXPECT_EQ(traced.find("~SqliteCursor"), std::string::npos) << traced;
    first->Execute(QStringLiteral("COMMIT"));
}

} // namespace
