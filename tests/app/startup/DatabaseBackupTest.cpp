/*
 * Tests DatabaseBackup, which copies the database to a backup file and keeps a weekly copy that
 * rotates. The fixture writes a version-83 database whose single learner name acts as a marker, so
 * MarkerOf can tell which state any copy holds. File modification times are set directly and a
 * fixed "now" is passed to Write, so the weekly copy's age is exact. The tests also check that a
 * copy is taken while another connection writes, and that a failed copy leaves the earlier files
 * whole.
 */
#include "app/startup/DatabaseBackup.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "tests/support/UpgradeFixtures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "tests/support/ModelRows.h"

namespace {

// Passed to Write as the current time, so the ages below are exact seconds rather than
// clock-dependent.
constexpr qint64 kNow = 1'800'000'000;
constexpr qint64 kDay = 86400;

// A database holding one marker text, so that each copy tells which state it holds.
class DatabaseBackupTest : public ::testing::Test
{
protected:
    DatabaseBackupTest()
    {
        CreateDatabaseAt(database, 83);
        SetMarker(database, QStringLiteral("current"));
    }

    static void SetMarker(const QString &path, const QString &marker)
    {
        sqliteplus::Connection connection;
        connection.Open(path);
        auto handle = sqliteplus::NewStatement(connection);
        // Clears every learner first, so the file holds exactly one name and AddLearner returns id
        // 1.
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DELETE FROM user_info")));
        ASSERT_EQ(modelrows::AddLearner(handle, marker, 1), 1);
    }

    // The marker a copy holds; empty when it is no readable database.
    static QString MarkerOf(const QString &path)
    {
        // A missing file and an unreadable one both give an empty marker, which the tests use to
        // mean "no copy".
        if (!QFile::exists(path))
            return QString();
        sqliteplus::Connection connection;
        // Open throws on a file SQLite rejects, so the exception becomes "no marker" instead of
        // failing the test.
        try {
            connection.Open(path);
        } catch (...) {
            return QString();
        }
        QString marker;
        GetSqlString(sqliteplus::NewStatement(connection), marker, u"SELECT name FROM user_info");
        return marker;
    }

    // A weekly copy of an earlier state, last written at the time given.
    void MakeWeekly(const QString &marker, qint64 writtenAt)
    {
        CreateDatabaseAt(backup.WeeklyPath(), 83);
        SetMarker(backup.WeeklyPath(), marker);
        // The time is set last, because writing the marker would move the modification time.
        SetTime(backup.WeeklyPath(), writtenAt);
    }

    static void SetTime(const QString &path, qint64 time)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(time), QFileDevice::FileModificationTime));
    }

    static qint64 TimeOf(const QString &path) { return QFileInfo(path).lastModified().toSecsSinceEpoch(); }

    // Every file of the folder, so that no temporary file may stay behind.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    // The copies' names are derived from this full path, so it must be set before `backup` is
    // constructed.
    QString database = dir.filePath(QStringLiteral("database.zeldb7"));
    DatabaseBackup backup{database};
};

TEST_F(DatabaseBackupTest, CopiesAreNamedAfterTheDatabasesFullPath)
{
    // For example, ".../database.zeldb7" gives ".../database.zeldb7.bak.zeldb7".
    EXPECT_EQ(backup.BackupPath(), database + QStringLiteral(".bak.zeldb7"));
    EXPECT_EQ(backup.WeeklyPath(), database + QStringLiteral(".w1bak.zeldb7"));
    EXPECT_EQ(backup.PreviousWeeklyPath(), database + QStringLiteral(".w2bak.zeldb7"));
}

struct WeeklyCase
{
    const char *name;
    qint64 weeklyAge; // below 0: no weekly copy yet
    QString weekly;   // marker of ".w1bak.zeldb7" afterwards
    QString previous; // marker of ".w2bak.zeldb7" afterwards, empty when none
    // Whether the weekly copy's time is kNow afterwards, rather than the time it was given.
    bool weeklyRenewed;
};

void PrintTo(const WeeklyCase &c, std::ostream *os)
{
    *os << c.name;
}

class WeeklyRotation : public DatabaseBackupTest, public ::testing::WithParamInterface<WeeklyCase>
{
};

TEST_P(WeeklyRotation, RenewsTheWeeklyCopyOnlyWhenMissingOrOlderThanSevenDays)
{
    const WeeklyCase &c = GetParam();
    // A negative age leaves no weekly copy, so the first Write must create one.
    if (c.weeklyAge >= 0)
        MakeWeekly(QStringLiteral("last week"), kNow - c.weeklyAge);
    ASSERT_TRUE(backup.Write(kNow));

    EXPECT_EQ(MarkerOf(backup.BackupPath()), QStringLiteral("current")); // every exit
    EXPECT_EQ(MarkerOf(backup.WeeklyPath()), c.weekly);
    EXPECT_EQ(MarkerOf(backup.PreviousWeeklyPath()), c.previous);
    // A renewed copy takes the time passed to Write; a kept copy keeps kNow minus its age.
    EXPECT_EQ(TimeOf(backup.WeeklyPath()), c.weeklyRenewed ? kNow : kNow - c.weeklyAge);
}

// Exactly seven days does not renew the copy, so the copy must be strictly older. At eight days
// the old weekly copy moves to ".w2bak" and the current state becomes the new weekly copy.
INSTANTIATE_TEST_SUITE_P(
    Ages, WeeklyRotation,
    ::testing::Values(WeeklyCase{"Missing", -1, QStringLiteral("current"), QString(), true},
                      WeeklyCase{"SixDays", 6 * kDay, QStringLiteral("last week"), QString(), false},
                      WeeklyCase{"ExactlySevenDays", 7 * kDay, QStringLiteral("last week"), QString(), false},
                      WeeklyCase{"EightDays", 8 * kDay, QStringLiteral("current"), QStringLiteral("last week"), true}),
    [](const ::testing::TestParamInfo<WeeklyCase> &info) { return std::string(info.param.name); });

TEST_F(DatabaseBackupTest, CopyWhileAnotherConnectionWritesHoldsOnlyWhatWasCommitted)
{
    sqliteplus::Connection writer;
    writer.Open(database);
    auto handle = sqliteplus::NewStatement(writer);
    ASSERT_TRUE(BeginTransaction(handle));
    // The transaction stays open, so the change is never committed while the copy is made.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("UPDATE user_info SET name='uncommitted'")));

    ASSERT_TRUE(backup.Write(kNow));
    EXPECT_EQ(MarkerOf(backup.BackupPath()), QStringLiteral("current"));
    // The rollback comes after the check, so the uncommitted name never reaches the database.
    ASSERT_TRUE(RollbackTransaction(handle));
}

TEST_F(DatabaseBackupTest, FailedCopyLeavesTheEarlierCopyWholeAndNoTemporaryFile)
{
    ASSERT_TRUE(backup.Write(kNow));
    const QStringList written = Files();
    // The database file becomes bytes that SQLite cannot read, so the next copy fails.
    WriteFileBytes(database, QByteArray("not a database any more").repeated(200));

    // Eight days later the weekly copy is due, so rotation runs before the copy fails.
    EXPECT_FALSE(backup.Write(kNow + 8 * kDay));
    EXPECT_EQ(MarkerOf(backup.BackupPath()), QStringLiteral("current"));
    QStringList expected = written;
    expected.append(QFileInfo(backup.PreviousWeeklyPath()).fileName()); // kept before the failing copy
    // The lists compare equal only if no extra file was left. Appending keeps name order because
    // ".w2bak" sorts after the names already written.
    EXPECT_EQ(Files(), expected);
    // The weekly copy still holds "current" with time kNow, so the failed renewal did not replace
    // it.
    EXPECT_EQ(MarkerOf(backup.WeeklyPath()), QStringLiteral("current"));
    EXPECT_EQ(TimeOf(backup.WeeklyPath()), kNow);
}

} // namespace
