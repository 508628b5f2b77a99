/*
 * Tests the link to the speaking agent. A fake peer records the copy-data messages it receives.
 * Each Send call needs an agent window to be found first. EnsureAgentRunning starts the given
 * program and then looks for the window up to kFindTries times, kTryIntervalMs apart. The fixture
 * holds a RuntimeTestEnvironment for the whole length of each test.
 */
#include "platform/AgentLink.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/FakeAgentPeer.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class AgentLinkTest : public ::testing::Test
{
protected:
    RuntimeTestEnvironment runtime;
};

TEST_F(AgentLinkTest, RequestsReachTheAgentInTheOrderSent)
{
    FakeAgentPeer agent;
    ASSERT_TRUE(agent.Listen());
    // The program path does not exist, so the window is found only because the fake peer is
    // already listening.
    const AgentLink link(QStringLiteral("/nonexistent/ZelAgent"));
    ASSERT_FALSE(link.FindAgentWindow().isEmpty());
    EXPECT_TRUE(link.SendShow());
    EXPECT_TRUE(link.SendLanguage(QStringLiteral("409,gmw/en-US")));
    EXPECT_TRUE(link.SendPitch(120));
    EXPECT_TRUE(link.SendSpeak(QStringLiteral("Hello, learner.")));
    EXPECT_TRUE(link.SendClose());

    const QList<CopyDataMessage> received = agent.Received();
    ASSERT_EQ(received.size(), 5);
    // The language text is the hexadecimal language id and the speech mode joined by a comma.
    const QList<std::pair<quint32, QString>> expected {
        { 3, QString() }, { 102, QStringLiteral("409,gmw/en-US") }, { 100, QStringLiteral("120") },
        { 0, QStringLiteral("Hello, learner.") }, { 7, QString() },
    };
    for (int i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].code, expected[i].first) << i;
        EXPECT_EQ(received[i].text, expected[i].second) << i;
        // Even a request without a text carries the empty text with its terminating zero.
        EXPECT_TRUE(received[i].HasData()) << i;
    }
}

TEST_F(AgentLinkTest, WithoutAnAgentNothingIsSentAndAMissingProgramFailsAtOnce)
{
    const AgentLink link(QStringLiteral("/nonexistent/ZelAgent"));
    EXPECT_TRUE(link.FindAgentWindow().isEmpty());
    EXPECT_FALSE(link.SendSpeak(QStringLiteral("x")));
    EXPECT_FALSE(link.SendClose());
    QElapsedTimer clock;
    clock.start();
    // A program that cannot be started fails at once instead of running through the find tries.
    EXPECT_FALSE(link.EnsureAgentRunning());
    EXPECT_LT(clock.elapsed(), 500);
}

TEST_F(AgentLinkTest, AStartedProgramThatNeverListensIsGivenUpAfterTenTries)
{
    // /bin/true starts and exits without ever listening, so every find try runs and fails.
    const AgentLink link(QStringLiteral("/bin/true"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.EnsureAgentRunning());
    // Consecutive tries are kTryIntervalMs apart, so kFindTries tries take at least kFindTries
    // minus one intervals: nine intervals for ten tries.
    EXPECT_GE(clock.elapsed(), (AgentLink::kFindTries - 1) * AgentLink::kTryIntervalMs);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(AgentLinkTest, AnAgentThatAppearsWhileWaitedForIsFound)
{
    FakeAgentPeer agent;
    // The peer starts listening 250 ms later, partway through the tries. This timer can fire only
    // if EnsureAgentRunning lets events run between tries.
    QTimer::singleShot(250, [&agent] { agent.Listen(); });
    const AgentLink link(QStringLiteral("/bin/true"));
    EXPECT_TRUE(link.EnsureAgentRunning());
    EXPECT_TRUE(link.SendSpeak(QStringLiteral("found")));
    ASSERT_EQ(agent.Received().size(), 1);
}

TEST_F(AgentLinkTest, StartsTheRealAgentAndClosesIt)
{
    QTemporaryDir config;
    // The configuration folder is redirected to a temporary one while the real agent starts, then
    // restored.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const AgentLink link(qEnvironmentVariable("ZEL_BIN_DIR") + QStringLiteral("/ZelAgent"));
    // If the tries end before the real program is ready, the test waits up to 20 seconds more for
    // its window.
    const bool running = link.EnsureAgentRunning() || WaitUntil([&link] { return !link.FindAgentWindow().isEmpty(); }, 20000);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_TRUE(running);
    EXPECT_TRUE(link.SendClose());
    // The agent closes on its own time after the request, so the test polls until its window is
    // gone.
    EXPECT_TRUE(WaitUntil([&link] { return link.FindAgentWindow().isEmpty(); }, 10000));
}

} // namespace
