/*
 * Tests TransactionRunner, which runs a body inside a transaction on one statement handle. It
 * commits when the body returns true, rolls back when the body returns false or throws, and
 * reports the outcome as Committed, Failed or LockTaken. A second connection on the same file
 * supplies the locks, and FailingVfs makes writes fail so FailureWasWriting can be checked.
 * SavepointGuard and NoteFailure show how parts of a body are taken back and how a noted failure
 * kind decides the outcome.
 */
#include "db/SavepointGuard.h"
#include "db/SqlRoutines.h"
#include "db/TransactionRunner.h"
#include "tests/support/FailingVfs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sqliteplus;

namespace {

class TransactionRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Open(connection);
        handle = NewStatement(connection);
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY)")));
    }
    void Open(Connection &c)
    {
        c.Open(dir.filePath(QStringLiteral("r.zeldb7")), Connection::kOpenCreate);
        // A 20 ms busy timeout keeps each lock conflict short, so the LockTaken cases return
        // quickly.
        c.SetBusyTimeout(20);
    }
    // Gives -1 if the count query fails.
    int Rows() { return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t"); }
    // Returns false, through ExecuteSqlFormat, when the key already exists.
    bool Insert(int k) { return ExecuteSqlFormat(handle, u"INSERT INTO t VALUES(%d)", k); }

    QTemporaryDir dir;
    Connection connection;
    StatementPtr handle;
};

TEST_F(TransactionRunnerTest, CommitsWhatTheBodyWroteOrNothingOfIt)
{
    TransactionRunner runner(handle);
    // Both inserts succeed and the body returns true, so both rows are committed.
    EXPECT_EQ(runner.RunOnce([&] { return Insert(1) && Insert(2); }), TransactionOutcome::Committed);
    EXPECT_EQ(Rows(), 2);

    testing::internal::CaptureStderr();
    // Key 3 goes in, then key 1 clashes. The body returns false, and the rollback removes key 3
    // too, leaving two rows.
    EXPECT_EQ(runner.RunOnce([&] { return Insert(3) && Insert(1); }), TransactionOutcome::Failed);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(runner.FailureWasWriting()) << "a refused row is no file that could not be written";
    EXPECT_EQ(Rows(), 2);
    EXPECT_FALSE(connection.InTransaction());

    // The exception passes out of RunOnce as it is, and key 4 is still rolled back.
    EXPECT_THROW(runner.RunOnce([&]() -> bool { Insert(4); throw QStringLiteral("stop"); }), QString);
    EXPECT_EQ(Rows(), 2) << "an exception takes the transaction back as well";
    EXPECT_FALSE(connection.InTransaction());
}

// Another program's lock held at the begin, at a statement or at the commit.
TEST_F(TransactionRunnerTest, AnotherProgramsLockIsToldApartFromAFailure)
{
    Connection other;
    Open(other);
    StatementPtr otherHandle = NewStatement(other);
    TransactionRunner runner(handle);

    // BEGIN IMMEDIATE on the other connection takes the write lock at once, so the runner is
    // refused.
    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN IMMEDIATE")));
    testing::internal::CaptureStderr();
    EXPECT_EQ(runner.RunOnce([&] { return Insert(1); }), TransactionOutcome::LockTaken) << "a writer";
    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("ROLLBACK")));

    // A reader keeps the commit from writing the file.
    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN; SELECT count(*) FROM t")));
    // The open read keeps a shared lock. The runner's insert works, but its commit cannot write,
    // and the outcome is still LockTaken, not Failed.
    EXPECT_EQ(runner.RunOnce([&] { return Insert(1); }), TransactionOutcome::LockTaken) << "a reader";
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(connection.InTransaction());
    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("COMMIT")));
    // Neither attempt left a row.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(TransactionRunnerTest, WaitsForTheLockUntilItIsFreeTheWaitStopsOrThePatienceEnds)
{
    Connection other;
    Open(other);
    StatementPtr otherHandle = NewStatement(other);
    TransactionRunner runner(handle);
    testing::internal::CaptureStderr();

    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN IMMEDIATE")));
    int waits = 0;
    // The runner calls this between attempts while the lock is taken, and returning true asks for
    // another attempt. The third call commits the other transaction, so the attempt after it
    // succeeds and waits ends at 3.
    const auto freeAtThirdWait = [&](qint64) {
        if (++waits == 3)
            ExecuteSql(otherHandle, QStringLiteral("COMMIT"));
        return true;
    };
    EXPECT_EQ(runner.RunWaiting([&] { return Insert(1); }, 60000, freeAtThirdWait), TransactionOutcome::Committed);
    EXPECT_EQ(waits, 3);

    ASSERT_TRUE(ExecuteSql(otherHandle, QStringLiteral("BEGIN IMMEDIATE")));
    waits = 0;
    // The callback says no at its second call, so the runner stops after two waits with LockTaken.
    EXPECT_EQ(runner.RunWaiting([&] { return Insert(2); }, 60000, [&](qint64) { return ++waits < 2; }),
              TransactionOutcome::LockTaken);
    EXPECT_EQ(waits, 2);
    // Here the callback always agrees, so only the patience of 50, far below the 60000 used above,
    // can end the wait.
    EXPECT_EQ(runner.RunWaiting([&] { return Insert(2); }, 50, [](qint64) { return true; }),
              TransactionOutcome::LockTaken);
    ExecuteSql(otherHandle, QStringLiteral("ROLLBACK"));
    testing::internal::GetCapturedStderr();
    // Only key 1, from the first wait, was committed.
    EXPECT_EQ(Rows(), 1);
}

// One test parameter: name becomes the instance's suffix, and fault is what FailingVfs is told to
// inject.
struct WriteFault
{
    const char *name;
    FailingVfs::Fault fault;
};

class TransactionRunnerFaultTest : public ::testing::TestWithParam<WriteFault>
{
};

TEST_P(TransactionRunnerFaultTest, AFileThatCannotBeWrittenFailsAsWritingAndKeepsTheOldRows)
{
    QTemporaryDir dir;
    // Declared before the connection, so it is destroyed after it.
    FailingVfs vfs;
    Connection connection;
    connection.Open(dir.filePath(QStringLiteral("r.zeldb7")), Connection::kOpenCreate);
    StatementPtr handle = NewStatement(connection);
    // The table and its first row are created before the fault is switched on.
    ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY); INSERT INTO t VALUES(1)")));
    TransactionRunner runner(handle);

    vfs.Fail(GetParam().fault);
    testing::internal::CaptureStderr();
    EXPECT_EQ(runner.RunOnce([&] { return ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(2)")); }),
              TransactionOutcome::Failed);
    testing::internal::GetCapturedStderr();
    // A disk fault, unlike a refused row, counts as a writing failure; Refused above zero shows
    // that the fault was really hit.
    EXPECT_TRUE(runner.FailureWasWriting());
    EXPECT_GT(vfs.Refused(), 0);
    EXPECT_FALSE(connection.InTransaction());

    // With faults off, a count of one shows the failed work left nothing behind, and the same body
    // then commits.
    vfs.Fail(FailingVfs::Fault::None);
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t"), 1);
    EXPECT_EQ(runner.RunOnce([&] { return ExecuteSql(handle, QStringLiteral("INSERT INTO t VALUES(2)")); }),
              TransactionOutcome::Committed)
        << "the same work lands once the disk takes writes again";
    EXPECT_EQ(GetSqlIntNoThrow(handle, u"SELECT count(*) FROM t"), 2);
}

// The third argument names each instance after its param, so the two runs appear as FullDisk and
// IoError.
INSTANTIATE_TEST_SUITE_P(Faults, TransactionRunnerFaultTest,
                         ::testing::Values(WriteFault{"FullDisk", FailingVfs::Fault::Full},
                                           WriteFault{"IoError", FailingVfs::Fault::IoError}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TransactionRunnerTest, ASavepointTakesBackItsPartUnlessReleased)
{
    TransactionRunner runner(handle);
    // kept is released, so row 1 stays. dropped leaves scope without a release, and its row 2 is
    // taken back. rolled is rolled back by hand, removing row 3 without losing the outer
    // transaction. The body still returns true, so the commit leaves one row.
    const auto body = [&] {
        {
            SavepointGuard kept(handle, QStringLiteral("kept"));
            Insert(1);
            EXPECT_TRUE(kept.Release());
        }
        {
            SavepointGuard dropped(handle, QStringLiteral("dropped"));
            EXPECT_TRUE(dropped.IsSet());
            Insert(2);
        }
        SavepointGuard rolled(handle, QStringLiteral("rolled"));
        Insert(3);
        rolled.RollBack();
        EXPECT_FALSE(rolled.TransactionLost());
        return true;
    };
    EXPECT_EQ(runner.RunOnce(body), TransactionOutcome::Committed);
    EXPECT_EQ(Rows(), 1);
}

// A failure inside a savepoint, rolled back before the body gives up, still counts as what
// it was.
TEST_F(TransactionRunnerTest, AFailureNotedBeforeASavepointsRollbackDecidesTheOutcome)
{
    // The Writing kind noted inside the savepoint outlives its rollback, so the outcome is Failed
    // with FailureWasWriting true.
    TransactionRunner runner(handle);
    const auto body = [&] {
        SavepointGuard part(handle, QStringLiteral("part"));
        runner.NoteFailure(FailureKind::Writing);
        part.RollBack();
        return false;
    };
    EXPECT_EQ(runner.RunOnce(body), TransactionOutcome::Failed);
    EXPECT_TRUE(runner.FailureWasWriting());
    // Noted between runs, outside any body.
    runner.NoteFailure(FailureKind::Other);
    // With both Writing and Lock noted in one run, Lock wins and the outcome is LockTaken.
    EXPECT_EQ(runner.RunOnce([&] {
        runner.NoteFailure(FailureKind::Writing);
        runner.NoteFailure(FailureKind::Lock);
        return false;
    }),
              TransactionOutcome::LockTaken)
        << "the lock is the gravest: the work is simply tried again";
}

} // namespace
