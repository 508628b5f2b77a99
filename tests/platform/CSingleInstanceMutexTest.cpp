/*
 * Tests the named single-instance lock. Acquire takes the name only when no one holds it.
 * IsHeldElsewhere probes without taking it. Release gives up ownership, and Close drops the
 * handle. Holders in the same process and in a forked child exclude each other, and the lock of a
 * killed holder is freed.
 */
#include "platform/CSingleInstanceMutex.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("ZelTestInstance");

TEST(CSingleInstanceMutexTest, OneHolderAtATimeWithinTheProcess)
{
    RuntimeTestEnvironment environment;
    CSingleInstanceMutex first;
    CSingleInstanceMutex second;
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kName));
    ASSERT_TRUE(first.Acquire(kName));
    EXPECT_TRUE(CSingleInstanceMutex::IsHeldElsewhere(kName));
    EXPECT_FALSE(second.Acquire(kName));
    EXPECT_FALSE(second.Release()) << "releasing what is not owned";
    EXPECT_FALSE(second.Close()) << "a refused acquire leaves no handle open";
    EXPECT_TRUE(first.Release());
    EXPECT_FALSE(first.Release());
    EXPECT_TRUE(second.Acquire(kName));
    // After the release, first's handle stays open until Close, so Close succeeds.
    EXPECT_TRUE(first.Close());
}

TEST(CSingleInstanceMutexTest, ProbingDoesNotTakeTheName)
{
    RuntimeTestEnvironment environment;
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kName));
    CSingleInstanceMutex holder;
    EXPECT_TRUE(holder.Acquire(kName));
}

TEST(CSingleInstanceMutexTest, AnotherProcessHoldsTheNameUntilItDies)
{
    RuntimeTestEnvironment environment;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock, reports the result through the pipe and then pauses until it is
    // killed, so a live second process holds the name.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSingleInstanceMutex held;
        const char answer = held.Acquire(kName) ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        // _exit, not exit, so the child runs none of the exit handlers it copied from the test
        // process.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    CSingleInstanceMutex mine;
    EXPECT_FALSE(mine.Acquire(kName));
    EXPECT_TRUE(CSingleInstanceMutex::IsHeldElsewhere(kName));

    kill(child, SIGKILL);
    // waitpid makes sure the child is gone before the name is probed again.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(CSingleInstanceMutex::IsHeldElsewhere(kName)) << "the kernel drops a dead holder's lock";
    EXPECT_TRUE(mine.Acquire(kName));
}

} // namespace
