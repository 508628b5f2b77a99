/*
 * Tests that a StudyAgentPreparation called with a language string and a pitch sends the listening
 * agent three messages in order: code 3, then 102 with the language, then 100 with the pitch as
 * decimal text. With no agent listening, nothing is started.
 */
#include "study/window/StudyAgentPreparation.h"

#include "platform/AgentLink.h"
#include "tests/support/FakeAgentPeer.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class StudyAgentPreparationTest : public ::testing::Test
{
protected:
    RuntimeTestEnvironment runtime;
    // A path that does not exist, so the missing-agent test finds no agent window afterwards.
    const AgentLink link{QStringLiteral("/nonexistent/ZelAgent")};
};

TEST_F(StudyAgentPreparationTest, TheAgentShowsItselfThenTakesTheLanguageAndThePitch)
{
    FakeAgentPeer agent;
    // The fake peer must listen before the call so it records all three messages.
    ASSERT_TRUE(agent.Listen());
    StudyAgentPreparation(link)(QStringLiteral("409,gmw/en-US"), 120);

    const QList<CopyDataMessage> received = agent.Received();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].code, 3u);
    EXPECT_EQ(received[1].code, 102u);
    EXPECT_EQ(received[1].text, QStringLiteral("409,gmw/en-US"));
    EXPECT_EQ(received[2].code, 100u);
    EXPECT_EQ(received[2].text, QStringLiteral("120"));
}

TEST_F(StudyAgentPreparationTest, AMissingAgentIsPassedOverAndNotStarted)
{
    StudyAgentPreparation(link)(QStringLiteral("409,gmw/en-US"), 120);
    EXPECT_TRUE(link.FindAgentWindow().isEmpty());
}

} // namespace
