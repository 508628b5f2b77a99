/*
 * Tests a start-up prefetch that counts the usable questions of one question set on its own
 * connection while start-up goes on, and hands that count over once. Start records the database
 * file, the set path and the main connection's total changes. TakeUsableCount gives the count only
 * for that set's sid, and only when the total has not moved since Start. The tests also check that
 * Stop ends any waiting.
 */
#include "app/startup/StartupPrefetch.h"
#include "tests/support/HistoryDatabase.h"
#include "tests/support/WaitUntil.h"

#include <future>

// The count of the starting set read beside start-up, on a connection of its own.

namespace {

const QString kSetPath = QStringLiteral("英語/単語");

class StartupPrefetchTest : public HistoryDatabase
{
protected:
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions({1, 2, 3});
        // This question has an empty answer and is left out of the usable count, so the tests
        // expect 3 rather than 4.
        AddQuestion(4, QStringLiteral("答えのない問題"), QString());
    }

    // Both helpers pass the main connection's total changes. A write between Start and Take makes
    // the two totals differ, and the count is then refused.
    void Start(const QString &path = kSetPath) { prefetch.Start(connection.FilePath(), path, connection.TotalChanges()); }
    std::optional<int> Take(int sid = kSid) { return prefetch.TakeUsableCount(sid, connection.TotalChanges()); }

    StartupPrefetch prefetch;
};

TEST_F(StartupPrefetchTest, TheStartingSetsUsableCountIsGivenOnceForThatSetOnly)
{
    Start();
    EXPECT_EQ(Take(), 3);
    EXPECT_EQ(Take(), std::nullopt) << "a second count reads the database again";

    Start();
    // A request for another sid gets nothing. It also drops the held count, as the next line
    // shows.
    EXPECT_EQ(Take(kSid + 1), std::nullopt) << "another set was opened";
    EXPECT_EQ(Take(), std::nullopt);
}

TEST_F(StartupPrefetchTest, NothingIsGivenWhereItCouldBeWrongOrWasNotRead)
{
    struct Case
    {
        const char *what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"the main connection wrote since the start", [this] { RemoveFromSet(1); }},
        {"the set path names no set", [this] { Start(QStringLiteral("英語/ない")); }},
        {"the database file is not one", [this] {
             prefetch.Start(dir.filePath(QStringLiteral("missing.zeldb7")), kSetPath, connection.TotalChanges());
         }},
        {"the prefetch was stopped", [this] { prefetch.Stop(); }},
    };
    for (const Case &c : cases) {
        Start();
        c.act();
        EXPECT_EQ(Take(), std::nullopt) << c.what;
    }
}

TEST_F(StartupPrefetchTest, TheCountIsWaitedForWhileItIsStillBeingRead)
{
    prefetch.HoldReadsForTest();
    Start();
    std::future<std::optional<int>> taken = std::async(std::launch::async, [this] { return Take(); });
    // A zero wait that times out shows Take is blocked while the held read is unfinished.
    EXPECT_EQ(taken.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    prefetch.ReleaseReadsForTest();
    EXPECT_EQ(taken.get(), 3);
}

TEST_F(StartupPrefetchTest, AnotherSetIsToldAtOnceWhileTheCountIsStillBeingRead)
{
    prefetch.HoldReadsForTest();
    Start();
    std::future<std::optional<int>> taken = std::async(std::launch::async, [this] { return Take(kSid + 1); });
    // Bounded only so that a fault fails instead of hanging: the answer needs no release.
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(taken.get(), std::nullopt);
    prefetch.ReleaseReadsForTest();
}

TEST_F(StartupPrefetchTest, TheWarmUpWaitsUntilAllowedAndAStopEndsTheWait)
{
    Start();
    EXPECT_EQ(Take(), 3);
    // The count was taken, but the warm-up still waits for AllowWarmUp.
    EXPECT_FALSE(prefetch.HasWarmedUp()) << "nothing competes with the window's opening";
    prefetch.AllowWarmUp();
    EXPECT_TRUE(WaitUntil([this] { return prefetch.HasWarmedUp(); }));

    Start();
    EXPECT_EQ(Take(), 3);
    prefetch.Stop(); // returns although the warm-up was never allowed
    EXPECT_FALSE(prefetch.HasWarmedUp());
}

TEST_F(StartupPrefetchTest, StoppingWhileTheCountWaitsEndsAtOnce)
{
    prefetch.HoldReadsForTest();
    Start();
    prefetch.Stop();
    // Stop alone, with no release, is enough to end the blocked read with nothing.
    EXPECT_EQ(Take(), std::nullopt);
}

} // namespace
