/*
 * Drives the DDE client, the PDIC launch link and the lookup front end against FakeDdePeer
 * servers, each serving one service and topic. PdicTest adds a fake installation, a starter that
 * records its calls and brings up peers as a launched PDIC would, and a sink that collects shown
 * messages. The tests follow a conversation through connect, pokes, requests, timeouts and
 * refusals, and check DdeWire's socket naming and text cutting. They also cover the launch, open,
 * find and search paths, with the error text each failure leaves.
 */
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/FakeDdePeer.h"
#include "tools/CDdeClient.h"
#include "tools/CPdicLink.h"
#include "tools/DdeLookup.h"
#include "tools/DdePdicInstallation.h"
#include "tools/DdeWire.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test has a runtime folder of its own: tests running side by side must not meet
// each other's programs.
class DdeTest : public ::testing::Test
{
protected:
    RuntimeTestEnvironment runtime;
};

TEST_F(DdeTest, AConversationPokesAndRequestsItems)
{
    // This peer answers a GetJapa request with the text set here and records every poke it takes.
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    peer.SetReply(QStringLiteral("GetJapa"), QStringLiteral("りんご\r\n林檎"));
    peer.Start();
    CDdeClient client;
    ASSERT_TRUE(client.Connect(QStringLiteral("pdicw"), QStringLiteral("DICTIONARY"))); // names compare without case
    EXPECT_TRUE(client.Poke(QStringLiteral("Find"), QStringLiteral("apple")));
    EXPECT_TRUE(client.Poke(QStringLiteral("Open"), QString()));
    EXPECT_EQ(client.Request(QStringLiteral("GetJapa")), QStringLiteral("りんご\r\n林檎"));
    // An item with no reply set gives nullopt, not an empty string.
    EXPECT_EQ(client.Request(QStringLiteral("GetWord")), std::nullopt);
    // Pokes are recorded in order, and an empty value stays as an empty entry.
    EXPECT_EQ(PokesOf(peer), (Pokes{{"Find", "apple"}, {"Open", ""}}));
    EXPECT_TRUE(client.Disconnect());
    // A second Disconnect returns false, and after it a poke fails for want of a conversation.
    EXPECT_FALSE(client.Disconnect());
    EXPECT_FALSE(client.Poke(QStringLiteral("Find"), QStringLiteral("late")));
}

TEST_F(DdeTest, NobodyServingTheServiceAndTopicGivesNoConversation)
{
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    peer.Start();
    CDdeClient client;
    // Service and topic must both match: a wrong service fails, and so does a right service with a
    // wrong topic.
    EXPECT_FALSE(client.Connect(QStringLiteral("PDICU"), QStringLiteral("Dictionary")));
    EXPECT_FALSE(client.Connect(QStringLiteral("PDICW"), QStringLiteral("Simulate")));
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Poke(QStringLiteral("Find"), QStringLiteral("apple")));
    EXPECT_EQ(client.Request(QStringLiteral("GetJapa")), std::nullopt);
    // ServiceAnswers is static and checks a service and topic pair without leaving the client
    // connected.
    EXPECT_TRUE(CDdeClient::ServiceAnswers(QStringLiteral("PDICW"), QStringLiteral("Dictionary")));
    EXPECT_FALSE(CDdeClient::ServiceAnswers(QStringLiteral("PDICU"), QStringLiteral("Dictionary")));
}

TEST_F(DdeTest, AProgramThatDoesNotAnswerTimesOutAndEndsTheConversation)
{
    FakeDdePeer peer(QStringLiteral("ZEL Concordancer"), QStringLiteral("Simulate"));
    // A silent peer accepts the connection but answers no transaction.
    peer.SetSilent(true);
    peer.Start();
    CDdeClient client;
    // The elapsed check below only asks that at least 150 of these 200 have passed.
    client.SetTransactionTimeout(200);
    ASSERT_TRUE(client.Connect(QStringLiteral("ZEL Concordancer"), QStringLiteral("Simulate")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.Poke(QStringLiteral("InputWord"), QStringLiteral("apple")));
    EXPECT_GE(clock.elapsed(), 150);
    // A timeout ends the conversation, unlike the refused poke in the next test, which keeps it.
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Request(QStringLiteral("GetWord")), std::nullopt);
}

TEST_F(DdeTest, ARefusedPokeFails)
{
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    // The peer refuses pokes instead of staying silent.
    peer.SetRefusePokes(true);
    peer.Start();
    CDdeClient client;
    ASSERT_TRUE(client.Connect(QStringLiteral("PDICW"), QStringLiteral("Dictionary")));
    EXPECT_FALSE(client.Poke(QStringLiteral("Find"), QStringLiteral("apple")));
    EXPECT_TRUE(client.IsConnected());
}

TEST(DdeWire, SocketNamesStayInTheFolderAndApart)
{
    // Names are lower-cased and joined with dashes after a dde- prefix.
    EXPECT_EQ(DdeWire::SocketName(QStringLiteral("PDICW"), QStringLiteral("Simulate")), QStringLiteral("dde-pdicw-simulate"));
    EXPECT_EQ(DdeWire::SocketName(QStringLiteral("ZEL Concordancer"), QStringLiteral("Simulate")),
              QStringLiteral("dde-zel%20concordancer-simulate"));
    // These must differ, although joining the names with a plain dash would give dde-a-b-c for
    // both.
    EXPECT_NE(DdeWire::SocketName(QStringLiteral("a-b"), QStringLiteral("c")),
              DdeWire::SocketName(QStringLiteral("a"), QStringLiteral("b-c")));
    // Slashes and dot-dot in a name must not survive into the socket name.
    const QString hostile = DdeWire::SocketName(QStringLiteral("../../x"), QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(hostile.contains(u'/'));
    EXPECT_FALSE(hostile.contains(QStringLiteral("..")));
}

TEST(DdeWire, TextsAreCutToWhatTheCodePageLimitHolds)
{
    struct Case
    {
        QString text;
        qsizetype kept;
    };
    const QString apple = QString::fromUcs4(U"\U0001F34E");
    // The limit is 1023 code-page bytes. 511 two-byte characters take 1022 bytes, and a 512th
    // would need 1024. In the apple case, 1022 a's and the apple as one byte fill 1023 bytes, so
    // the b is cut while 1024 UTF-16 units stay.
    const Case cases[] = {
        {QString(1023, u'a'), 1023},
        {QString(1024, u'a'), 1023},
        {QString(600, u'あ'), 511},                        // two bytes each
        {QString(1022, u'a') + QStringLiteral("あ"), 1022}, // a character is never split
        {QString(1022, u'a') + apple + u'b', 1024},         // nor a pair of UTF-16 units (one "?" byte)
        {QStringLiteral("日本語の単語"), 6},
        {QString(), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DdeWire::CutToTextLimit(c.text), c.text.left(c.kept)) << c.text.size();
}

// Gives back whatever program path and folder a test sets; both start empty, which the launch
// reports as not installed.
struct FakeInstallation : DdePdicInstallation
{
    QString program;
    QString folder;
    QString RegisteredProgramPath() const override { return program; }
    QString InstallFolder() const override { return folder; }
};

// PDIC installed and not running: the starter brings up peers for the topics given, as a
// started PDIC would; "Dictionary", which a launch waits for, comes last and after a while.
class PdicTest : public DdeTest
{
protected:
    // delayMs holds back only the Dictionary peer, and every other topic starts at once.
    CPdicLink::ProgramStarter StarterServing(const QString &service, QStringList topics, int delayMs = 100)
    {
        // The starter always returns true, so a failed launch here can only come from the wait for
        // the conversation. It captures this, so started and launched collect across calls, and
        // launched owns each peer until the test ends.
        return [=, this](const QString &program, const QString &folder) {
            started.emplace_back(program, folder);
            for (const QString &topic : topics) {
                auto peer = std::make_unique<FakeDdePeer>(service, topic);
                peer->Start(topic == QStringLiteral("Dictionary") ? delayMs : 0);
                launched.push_back(std::move(peer));
            }
            return true;
        };
    }

    // at fails the test on an index past the peers launched, instead of reading out of range.
    FakeDdePeer &Launched(size_t i) { return *launched.at(i); }

    FakeInstallation installation;
    std::vector<std::pair<QString, QString>> started;
    std::vector<std::unique_ptr<FakeDdePeer>> launched;
    QStringList messages;
    DdeLookup::MessageSink sink = [this](const QString &text) { messages << text; };
};

TEST_F(PdicTest, TheRegisteredProgramIsStartedInItsFolderAndTakesTheDictionary)
{
    installation.program = QStringLiteral("/opt/pdic/PDICW32.EXE");
    // A registered program path sets the start folder to the program's own directory, so this
    // folder goes unused.
    installation.folder = QStringLiteral("/ignored");
    CDdeClient client;
    CPdicLink link(client, installation, StarterServing(QStringLiteral("PDICW"), {QStringLiteral("Dictionary")}));
    EXPECT_TRUE(link.Launch());
    EXPECT_EQ(started, (std::vector<std::pair<QString, QString>>{{"/opt/pdic/PDICW32.EXE", "/opt/pdic"}}));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(link.LastError(), QString());
}

TEST_F(PdicTest, AnInstallFolderStartsPdicuInIt)
{
    // With no program path, PDICU.exe is started in the install folder, and the expected pair
    // shows the trailing slash dropped.
    installation.folder = QStringLiteral("/opt/pdic2/");
    CDdeClient client;
    CPdicLink link(client, installation, StarterServing(QStringLiteral("PDICU"), {QStringLiteral("Dictionary")}));
    EXPECT_TRUE(link.Launch());
    EXPECT_EQ(started, (std::vector<std::pair<QString, QString>>{{"/opt/pdic2/PDICU.exe", "/opt/pdic2"}}));
}

TEST_F(PdicTest, EachStepOfAFailedLaunchHasItsOwnError)
{
    CDdeClient client;
    {
        // Program and folder are both empty, so the launch fails before the starter is called.
        CPdicLink link(client, installation, StarterServing(QStringLiteral("PDICW"), {}));
        EXPECT_FALSE(link.Launch());
        EXPECT_EQ(link.LastError(), QStringLiteral("PDIC がインストールされていません"));
        EXPECT_TRUE(started.empty());
    }
    installation.program = QStringLiteral("/nonexistent/PDICW32.EXE");
    {
        // error:1 marks a start that failed; error:2 below marks a start that never took the
        // conversation.
        CPdicLink link(client, installation); // the real starter cannot start it
        EXPECT_FALSE(link.Launch());
        EXPECT_EQ(link.LastError(), QStringLiteral("PDIC の起動に失敗しました(error:1)"));
    }
    {
        // Started, but it never takes the conversation within the wait.
        CPdicLink link(client, installation, StarterServing(QStringLiteral("PDICW"), {}));
        // The wait is shortened so the failed wait ends soon.
        link.SetLaunchWait(200);
        EXPECT_FALSE(link.Launch());
        EXPECT_EQ(link.LastError(), QStringLiteral("PDIC の起動に失敗しました(error:2)"));
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST_F(PdicTest, OpenFindAndGetJapa)
{
    FakeDdePeer peer(QStringLiteral("PDICU"), QStringLiteral("Dictionary"));
    peer.SetReply(QStringLiteral("GetJapa"), QStringLiteral("走る"));
    peer.Start();
    CDdeClient client;
    CPdicLink link(client, installation);
    // Open connects to the given topic of a running PDIC and pokes Open with an empty value, as
    // the recorded pokes show.
    ASSERT_TRUE(link.Open(QStringLiteral("Dictionary")));
    EXPECT_TRUE(link.Find(QStringLiteral("run")));
    QString japa;
    EXPECT_TRUE(link.GetJapa(japa));
    EXPECT_EQ(japa, QStringLiteral("走る"));
    EXPECT_EQ(PokesOf(peer), (Pokes{{"Open", ""}, {"Find", "run"}}));

    // A topic nobody serves fails with no error text, unlike the refused Open in the next test.
    EXPECT_FALSE(link.Open(QStringLiteral("Simulate"))); // nobody serves it: no text
    EXPECT_EQ(link.LastError(), QString());
}

TEST_F(PdicTest, ADictionaryThatCannotBeOpenedSaysSo)
{
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    peer.SetRefusePokes(true);
    peer.Start();
    CDdeClient client;
    CPdicLink link(client, installation);
    EXPECT_FALSE(link.Open(QStringLiteral("Dictionary")));
    EXPECT_EQ(link.LastError(), QStringLiteral("PDIC の辞書が開けませんでした\n"));
}

TEST_F(PdicTest, SearchGivesARunningPdicTheWholeWord)
{
    FakeDdePeer peer(QStringLiteral("PDICU"), QStringLiteral("Simulate"));
    peer.Start();
    DdeLookup lookup(installation, sink);
    // The search pokes InputWord on the Simulate topic with the whole word, and an empty word is
    // poked as well.
    EXPECT_TRUE(lookup.PdicSearch(QStringLiteral("日本語の単語"), true));
    EXPECT_TRUE(lookup.PdicSearch(QString(), true));
    EXPECT_EQ(PokesOf(peer), (Pokes{{"InputWord", "日本語の単語"}, {"InputWord", ""}}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PdicTest, SearchStartsPdicAndReachesItAfterOneReconnect)
{
    installation.program = QStringLiteral("/opt/pdic/PDICW32.EXE");
    // The starter brings up Dictionary first, with a delay, and then Simulate. The search reaches
    // the second peer, so its poke is read from Launched(1).
    DdeLookup lookup(installation, sink,
                     StarterServing(QStringLiteral("PDICW"), {QStringLiteral("Dictionary"), QStringLiteral("Simulate")}));
    EXPECT_TRUE(lookup.PdicSearch(QStringLiteral("apple"), true));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(PokesOf(Launched(1)), (Pokes{{"InputWord", "apple"}}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PdicTest, SearchFailuresAreShownOnlyWhenAskedFor)
{
    DdeLookup notInstalled(installation, sink);
    // With show false a failure sends nothing; with true the same failure sends one message.
    EXPECT_FALSE(notInstalled.PdicSearch(QStringLiteral("apple"), false));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(notInstalled.PdicSearch(QStringLiteral("apple"), true));
    EXPECT_EQ(messages, QStringList{QStringLiteral("PDIC がインストールされていません")});

    messages.clear();
    installation.program = QStringLiteral("/opt/pdic/PDICW32.EXE");
    // Only Dictionary is served after the launch, so Simulate is never reached and the search
    // shows a launch failure without the error number.
    DdeLookup noSimulate(installation, sink, StarterServing(QStringLiteral("PDICW"), {QStringLiteral("Dictionary")}, 0));
    EXPECT_FALSE(noSimulate.PdicSearch(QStringLiteral("apple"), true));
    EXPECT_EQ(messages, QStringList{QStringLiteral("PDIC の起動に失敗しました")});
}

TEST_F(PdicTest, TranslationLinesComeFromTheDictionaryTopic)
{
    FakeDdePeer peer(QStringLiteral("PDICW"), QStringLiteral("Dictionary"));
    peer.SetReply(QStringLiteral("GetJapa"), QStringLiteral("走る\r\nI run. 私は走る。"));
    peer.Start();
    DdeLookup lookup(installation, sink);
    QStringList lines;
    // The GetJapa reply is split at CRLF into lines.
    ASSERT_TRUE(lookup.PdicTranslationLines(QStringLiteral("run"), lines));
    EXPECT_EQ(lines, (QStringList{"走る", "I run. 私は走る。"}));
    EXPECT_EQ(PokesOf(peer), (Pokes{{"Open", ""}, {"Find", "run"}}));

    DdeLookup notInstalled(installation, sink);
    // Once the peer stops, nothing serves Dictionary, and with no program set no launch can bring
    // one up.
    peer.quit();
    peer.wait();
    EXPECT_FALSE(notInstalled.PdicTranslationLines(QStringLiteral("run"), lines));
}

TEST_F(PdicTest, TheConcordancerMustBeRunningAlready)
{
    DdeLookup lookup(installation, sink);
    // The concordancer is never launched: without a peer the search fails, and the message appears
    // only when asked for.
    EXPECT_FALSE(lookup.ConcordancerSearch(QStringLiteral("apple"), false));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(lookup.ConcordancerSearch(QStringLiteral("apple"), true));
    EXPECT_EQ(messages, QStringList{QStringLiteral("ZEL Concordancer が見つかりませんでした。\n\n"
                                                   "- 事前に ZEL Concordancer を起動させておく必要があります。")});

    FakeDdePeer peer(QStringLiteral("ZEL Concordancer"), QStringLiteral("Simulate"));
    peer.Start();
    EXPECT_TRUE(lookup.ConcordancerSearch(QStringLiteral("りんご"), true));
    EXPECT_EQ(PokesOf(peer), (Pokes{{"InputWord", "りんご"}}));
}

} // namespace
