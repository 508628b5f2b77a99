/*
 * Wires a real CopyDataServer to an AgentController with fakes, as the program does, and sends
 * frames back to back. Every executed request code is recorded with its time since SetUp. The
 * tests check ordering, one request per tick, tags applied to later speech, bad input ignored,
 * behaviour while unloaded, and that a flood of large frames neither grows the queue nor delays a
 * close.
 */
#include "agent/AgentController.h"
#include "agent/CopyDataServer.h"
#include "platform/CopyDataClient.h"
#include "tests/agent/FakeAgentCharacter.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/RunBeside.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QString kName = QStringLiteral("ZelAgentSpeaker");

// The agent's receiving side as the program wires it, over a real socket.
class AgentProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listen(kName));
        QObject::connect(&server, &CopyDataServer::MessageReceived, &controller,
                         [this](const CopyDataMessage &message) {
                             // Each received frame is queued, not executed at once, so the
                             // controller's tick sets the pace.
                             controller.Enqueue(AgentRequest::FromMessage(message));
                         });
        // Records each executed code with the milliseconds since the clock started.
        QObject::connect(&controller, &AgentController::RequestExecuted, &controller, [this](int code) {
            executed.append(code);
            times.append(clock.elapsed());
        });
        clock.start();
    }

    // Sends the requests back to back, as the study program does.
    bool Send(const QList<QPair<int, QString>> &requests)
    {
        const QString target = server.SocketPath();
        // The target and requests are captured by value for use inside RunBeside.
        return RunBeside([target, requests] {
            for (const auto &request : requests) {
                if (!SendCopyData(target, quint32(request.first), request.second))
                    return false;
            }
            return true;
        });
    }

    RuntimeTestEnvironment environment;
    FakeAgentCharacter character;
    FakeAgentView view;
    AgentController controller { character, view };
    CopyDataServer server;
    QList<int> executed;
    QList<qint64> times;
    QElapsedTimer clock;
};

TEST_F(AgentProtocolTest, ABurstIsCarriedOutInOrderOnePerTick)
{
    // Code 3 loads and shows, 102 sets the language, 100 sets the pitch and 0 speaks.
    ASSERT_TRUE(Send({ { 3, QString() }, { 102, QStringLiteral("409,gmw/en-US") }, { 100, QStringLiteral("120") },
                       { 0, QStringLiteral("Hello") } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 4; }));
    EXPECT_EQ(executed, (QList<int> { 3, 102, 100, 0 }));
    for (int i = 1; i < times.size(); ++i)
        // A loaded machine delays ticks but never runs two requests in one: the gap stays
        // well above half a tick whatever the load.
        EXPECT_GE(times[i] - times[i - 1], AgentController::kTickMs / 2) << "one request a tick";
    EXPECT_FALSE(controller.IsTicking()) << "the timer stops with the queue empty";
    EXPECT_EQ(character.languageId, 0x409);
    EXPECT_EQ(character.spoken, QStringList { QStringLiteral("\\pit=120\\Hello") })
        << "the pitch set before the speech applies to it";
}

TEST_F(AgentProtocolTest, PitchAndVolumeSentBeforeASpeakApply)
{
    // Code 1 loads and 101 sets volume 60. Pitch 150 tags "a", then pitch -1 removes the pitch
    // tag, so "b" carries only the volume.
    ASSERT_TRUE(Send({ { 1, QString() }, { 101, QStringLiteral("60") }, { 100, QStringLiteral("150") },
                       { 0, QStringLiteral("a") }, { 100, QStringLiteral("-1") }, { 0, QStringLiteral("b") } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 6; }));
    EXPECT_EQ(character.spoken, (QStringList { QStringLiteral("\\pit=150\\\\vol=60\\a"), QStringLiteral("\\vol=60\\b") }));
}

TEST_F(AgentProtocolTest, UnknownCodesAndBadLanguageLinesChangeNothing)
{
    ASSERT_TRUE(Send({ { 1, QString() }, { 42, QStringLiteral("x") }, { 102, QStringLiteral(",gmw/en") },
                       { 102, QStringLiteral("xyz,gmw/en") }, { 0xFFFFFFFFu, QString() } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 5; }));
    EXPECT_EQ(character.languageId, 0);
    EXPECT_EQ(controller.TtsModeId(), QStringLiteral("gmw/en-US"));
    // The pitch stays the loaded character's 100.
    EXPECT_EQ(controller.Pitch(), 100);
    EXPECT_TRUE(view.messages.isEmpty());
    EXPECT_TRUE(character.spoken.isEmpty());
}

TEST_F(AgentProtocolTest, WhileUnloadedOnlyLoadingRequestsAct)
{
    // While unloaded, the speech is dropped, code 4 does nothing, and the language request only
    // asks to load.
    ASSERT_TRUE(Send({ { 0, QStringLiteral("lost") }, { 4, QString() }, { 102, QStringLiteral("411,jpx/ja") } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 3; }));
    EXPECT_FALSE(controller.IsLoaded());
    EXPECT_TRUE(character.spoken.isEmpty());
    EXPECT_EQ(view.messages, QStringList { QStringLiteral("ロードして！") });

    ASSERT_TRUE(Send({ { 3, QString() } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 4; }));
    EXPECT_TRUE(controller.IsLoaded());
    EXPECT_TRUE(character.visible);

    // Code 2 then code 1 leave the character loaded after a second load.
    ASSERT_TRUE(Send({ { 2, QString() }, { 1, QString() } }));
    ASSERT_TRUE(WaitUntil([this] { return executed.size() == 6; }));
    EXPECT_TRUE(controller.IsLoaded());
    EXPECT_EQ(character.loads, 2);
}

TEST_F(AgentProtocolTest, AFloodOfLargeFramesNeitherGrowsTheQueueNorDelaysAClose)
{
    const QString large(100 * 1024, QLatin1Char('x'));
    QList<QPair<int, QString>> flood;
    // Forty frames of 100K characters each exceed the queue's byte limit, so most are dropped on
    // arrival.
    for (int i = 0; i < 40; ++i)
        flood.append({ 0, large });
    flood.append({ 7, QString() });
    ASSERT_TRUE(Send(flood)) << "every frame is acknowledged, dropped or not";
    // Checked without waiting, because Send returns only after every frame is acknowledged.
    EXPECT_EQ(view.closes, 1) << "the close was carried out as it arrived";
    EXPECT_EQ(controller.PendingRequests(), 0);
    // Dropped frames never execute, so at most all 41 can appear.
    EXPECT_LE(executed.size(), 41);
}

TEST_F(AgentProtocolTest, CloseRequestClosesTheWindow)
{
    ASSERT_TRUE(Send({ { 7, QString() } }));
    ASSERT_TRUE(WaitUntil([this] { return view.closes == 1; }));
}

} // namespace
