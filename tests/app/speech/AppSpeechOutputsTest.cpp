/*
 * Exercises AppSpeechOutputs, which sends sound to a CSoundPlayer queue, to Ogg playback, to
 * one-off effect sounds, to an agent process over AgentLink and to a CSapiVoice. The fixture
 * writes short and long silent WAV files into a temporary folder and points the agent link at a
 * path with nothing behind it, so the agent only counts as running once a FakeAgentPeer listens.
 * The player is optional: it can be passed to the constructor or set and cleared later.
 */
#include "platform/AgentLink.h"
#include "app/speech/AppSpeechOutputs.h"
#include "app/speech/CSapiVoice.h"
#include "platform/CSoundPlayer.h"
#include "platform/SpeechEngine.h"
#include "platform/ZelVorbis.h"
#include "tests/support/FakeAgentPeer.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/SoundTestFiles.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SoundTestFiles;

namespace {

class AppSpeechOutputsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The long file keeps playing through each test, so which file is current and which ones
        // wait can be observed.
        shortWav = Make("short.wav", SilentWav(150));
        longWav = Make("long.wav", SilentWav(5000));
        longOgg = Make("long.ogg", SilentWav(5000));
        missing = dir.filePath("missing.wav");
    }

    QString Make(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    RuntimeTestEnvironment runtime;
    QTemporaryDir dir;
    QString shortWav, longWav, longOgg, missing;
    CSapiVoice voice; // not prepared: no voice unless a test says so
    const AgentLink agent{QStringLiteral("/nonexistent/ZelAgent")};
    CSoundPlayer player;
};

TEST_F(AppSpeechOutputsTest, QueuedFilesWaitTheirTurnAndPurgeCutsIn)
{
    AppSpeechOutputs outputs(voice, agent, &player);
    // Without purge a file is appended: the long one keeps playing and the short one waits.
    EXPECT_TRUE(outputs.PlayQueued(longWav, false));
    EXPECT_TRUE(outputs.PlayQueued(shortWav, false));
    EXPECT_EQ(player.QueuedCount(), 2);
    EXPECT_EQ(player.CurrentFile(), longWav);

    // Purge drops everything waiting and replaces the current file with the new one, leaving a
    // count of 1.
    EXPECT_TRUE(outputs.PlayQueued(shortWav, true));
    EXPECT_EQ(player.QueuedCount(), 1);
    EXPECT_EQ(player.CurrentFile(), shortWav);

    // A missing file is refused even with purge.
    EXPECT_FALSE(outputs.PlayQueued(missing, true));
}

TEST_F(AppSpeechOutputsTest, WithoutASoundQueueNothingIsQueued)
{
    AppSpeechOutputs outputs(voice, agent);
    // With no player attached, queueing reports false instead of playing.
    EXPECT_FALSE(outputs.PlayQueued(shortWav, false));
    outputs.SetSoundPlayer(&player);
    EXPECT_TRUE(outputs.PlayQueued(shortWav, false));
    outputs.SetSoundPlayer(nullptr);
    outputs.StopAll(); // must not reach the queue it no longer has
    // The detached player still plays, which shows StopAll left it alone.
    EXPECT_EQ(player.CurrentFile(), shortWav);
}

TEST_F(AppSpeechOutputsTest, OggFilesPlayOutsideTheQueueAndStopAllEndsEverything)
{
    AppSpeechOutputs outputs(voice, agent, &player);
    EXPECT_FALSE(outputs.PlayOgg(dir.filePath("missing.ogg")));
    ASSERT_TRUE(outputs.PlayOgg(longOgg));
    // Ogg playback does not enter the queue.
    EXPECT_EQ(player.QueuedCount(), 0);
    ASSERT_TRUE(outputs.PlayQueued(longWav, false));
    ASSERT_TRUE(outputs.PlayQueued(shortWav, false));

    outputs.StopAll();
    EXPECT_EQ(player.QueuedCount(), 0);
    EXPECT_FALSE(zel_vorbis_stop()) << "the Ogg playback must have been stopped already";
}

TEST_F(AppSpeechOutputsTest, AJudgeSoundLeavesTheQueueAlone)
{
    AppSpeechOutputs outputs(voice, agent, &player);
    ASSERT_TRUE(outputs.PlayQueued(longWav, false));
    outputs.PlayEffect(shortWav);
    outputs.PlayEffect(missing);
    // Missing and empty paths are ignored without touching the queue.
    outputs.PlayEffect(QString());
    EXPECT_EQ(player.QueuedCount(), 1);
    EXPECT_EQ(player.CurrentFile(), longWav);
}

TEST_F(AppSpeechOutputsTest, TheAgentSpeaksOnlyWhileItRuns)
{
    AppSpeechOutputs outputs(voice, agent, &player);
    EXPECT_FALSE(outputs.AgentRunning());
    // The agent is not running yet, so this text must never arrive; the peer later receives only
    // the one message.
    outputs.SpeakByAgent(QStringLiteral("lost"));

    FakeAgentPeer peer;
    ASSERT_TRUE(peer.Listen());
    EXPECT_TRUE(outputs.AgentRunning());
    outputs.SpeakByAgent(QStringLiteral("apple"));
    const QList<CopyDataMessage> received = peer.Received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].code, quint32(AgentLink::Speak));
    EXPECT_EQ(received[0].text, QStringLiteral("apple"));
}

TEST_F(AppSpeechOutputsTest, TheProgramsOwnVoiceSpeaksOnceItIsPrepared)
{
    AppSpeechOutputs outputs(voice, agent, &player);
    EXPECT_FALSE(outputs.HasVoice());
    // With no prepared voice the call does nothing.
    outputs.SpeakByVoice(QStringLiteral("nothing to speak with"), true);

    if (!SpeechEngine::IsAvailable())
        GTEST_FAIL() << "espeak-ng with its data is part of the set-up";
    ASSERT_TRUE(voice.Init(QString(), CSapiVoice::kDefaultStreamFormat));
    const QString spoken = dir.filePath("spoken.wav");
    voice.SetWavOutput(spoken);
    EXPECT_TRUE(outputs.HasVoice());
    outputs.SpeakByVoice(QStringLiteral("Apple."), true);
    ASSERT_TRUE(WaitUntil([this] { return !voice.IsSpeaking(); }, 10000));
    // A file larger than the 44-byte WAV header holds at least some speech data.
    EXPECT_GT(QFileInfo(spoken).size(), 44);
}

} // namespace
