/*
 * Tests how SpeechRouter picks an output for a question's text. A FakeOutputs records every
 * request as one line of text, and the voice files are read from the fixture folder. The order
 * checked is the question's own file first, then a dictionary file found from the answer (mp3
 * before ogg), then the agent, then the voice, and otherwise nothing. Other tests check that a
 * word cannot reach outside the voice folder, what PlayWavvoice returns, and that judge sounds are
 * passed straight through to the outputs.
 */
#include "db/zdb3/Question.h"
#include "tests/support/TestSql.h"
#include "study/speech/SpeechOutputs.h"
#include "study/speech/SpeechRouter.h"
#include "tests/support/ModelDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Records what the router asked of the program's outputs; the agent and the voice are
// there only when a test says so.
class FakeOutputs : public SpeechOutputs
{
public:
    // Returns playable, so a test can make a file that exists still fail to play.
    bool PlayQueued(const QString &path, bool purge) override
    {
        // A purge shows as "!", so purge true with /v/a.wav records "queued! /v/a.wav" and purge
        // false records "queued /v/a.wav".
        calls << QStringLiteral("queued%1 %2").arg(purge ? QStringLiteral("!") : QString(), path);
        return playable;
    }
    bool PlayOgg(const QString &path) override
    {
        calls << QStringLiteral("ogg ") + path;
        return playable;
    }
    // The agent and the voice answer from these flags; both are off until a test sets them.
    bool AgentRunning() override { return agentRunning; }
    void SpeakByAgent(const QString &text) override { calls << QStringLiteral("agent ") + text; }
    bool HasVoice() override { return hasVoice; }
    void SpeakByVoice(const QString &text, bool purge) override
    {
        calls << QStringLiteral("voice%1 %2").arg(purge ? QStringLiteral("!") : QString(), text);
    }
    void PlayEffect(const QString &path) override { calls << QStringLiteral("effect ") + path; }
    void StopAll() override { calls << QStringLiteral("stop"); }

    // Stays true unless a test sets it false, so every play succeeds by default; the PlayWavvoice
    // test turns it off to check the failure path.
    bool playable = true;
    bool agentRunning = false;
    bool hasVoice = false;
    // Tests compare the whole list in order, so the number and order of requests both count.
    QStringList calls;
};

QString VoiceFolder()
{
    // Every expected path is built from this one folder, so the tests and the router must agree on
    // where the fixture voice files are.
    return QDir::cleanPath(qEnvironmentVariable("ZEL_TEST_FIXTURES") + QStringLiteral("/voice"));
}

QString Voice(const QString &relative)
{
    // Joins with '/', so the expected paths use forward slashes and the exact case of the files on
    // disk.
    return VoiceFolder() + QLatin1Char('/') + relative;
}

// Only the dictionary voice files are on, as the tests of the order need them.
SpeechRouteOptions FilesOnly()
{
    SpeechRouteOptions options;
    options.wavVoiceFolder = VoiceFolder();
    options.useWavVoice = true;
    options.useAutoAssignedVoicefile = true;
    // With the agent off, a running agent in FakeOutputs is never asked unless a test turns this
    // option back on.
    options.useAgentVoice = false;
    return options;
}

} // namespace

class SpeechRouterTest : public ModelDatabase
{
protected:
    // Stores a question with the given answer and voice file name, then reads it back through the
    // handle. A qid that is already taken fails the expectation, which is why the loops use ++qid.
    zdb3::Question AddQuestion(int qid, const QString &answer, const QString &wavfilename)
    {
        zdb3::QuestionRow row = modelrows::Question(qid, QStringLiteral("問題"), answer);
        row.wavFileName = wavfilename;
        EXPECT_TRUE(modelrows::AddQuestion(handle, row)) << qid;
        return zdb3::Question(handle, qid);
    }

    // One recorder is shared by every router a test builds, so a test clears calls whenever it
    // needs a fresh record.
    FakeOutputs outputs;
};

TEST_F(SpeechRouterTest, TheQuestionsOwnFileSpeaksFirstInAnyStoredForm)
{
    SpeechRouter router(outputs, FilesOnly());
    int qid = 1000;
    // The three stored forms differ in case, separator and a leading "./", yet each must resolve
    // to the one file on disk, spelled as it is on disk.
    for (const char *stored : {"Sub/Question1.WAV", ".\\sub\\question1.wav", "./SUB/Question1.wav"}) {
        outputs.calls.clear();
        const zdb3::Question question = AddQuestion(++qid, QStringLiteral("apple"), QString::fromUtf8(stored));
        // The third argument true is the purge, which shows as "!" in the queued request.
        EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("apple"), true), StudySpeakSource::VoiceFile) << stored;
        EXPECT_EQ(outputs.calls, QStringList{QStringLiteral("queued! ") + Voice(QStringLiteral("Sub/Question1.WAV"))})
            << stored;
    }
}

TEST_F(SpeechRouterTest, AMissingOwnFileStillSpeaksForTheQuestionAndNothingElseSpeaks)
{
    outputs.agentRunning = true;
    outputs.hasVoice = true;
    SpeechRouteOptions options = FilesOnly();
    options.useAgentVoice = true;
    SpeechRouter router(outputs, options);
    const zdb3::Question question = AddQuestion(1001, QStringLiteral("apple"), QStringLiteral("Sub/missing.wav"));
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("apple"), true), StudySpeakSource::VoiceFile);
    // An own file that is missing still counts as the question's answer: agent and voice are both
    // ready here, yet nothing is asked.
    EXPECT_TRUE(outputs.calls.isEmpty()) << outputs.calls.join(u'|').toStdString();
}

TEST_F(SpeechRouterTest, AnOggOwnFilePlaysOnItsOwnAndAnAbsolutePathOutsideTheFolderPlaysFromThere)
{
    SpeechRouter router(outputs, FilesOnly());
    // A backslash path in lower case is resolved to Sub/Greeting.OGG and goes to PlayOgg rather
    // than the queue; PlayOgg takes no purge.
    const zdb3::Question ogg = AddQuestion(1001, QStringLiteral("hello"), QStringLiteral("sub\\greeting.ogg"));
    EXPECT_EQ(router.AutoSpeak(&ogg, QStringLiteral("hello"), false), StudySpeakSource::VoiceFile);

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile own(elsewhere.filePath(QStringLiteral("own.wav")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    // An absolute path outside the voice folder is played from where it is, and the request
    // carries its cleaned path.
    const zdb3::Question absolute = AddQuestion(1002, QStringLiteral("hello"), own.fileName());
    EXPECT_EQ(router.AutoSpeak(&absolute, QStringLiteral("hello"), false), StudySpeakSource::VoiceFile);

    EXPECT_EQ(outputs.calls, (QStringList{QStringLiteral("ogg ") + Voice(QStringLiteral("Sub/Greeting.OGG")),
                                          QStringLiteral("queued ") + QDir::cleanPath(own.fileName())}));
}

TEST_F(SpeechRouterTest, TheDictionaryVoiceIsFoundByTheFirstAnswerMp3BeforeOgg)
{
    SpeechRouteOptions options = FilesOnly();
    options.useWavVoice = false; // the question's own file is passed over
    SpeechRouter router(outputs, options);
    struct Case
    {
        const char *answer;
        const char *played;
    };
    // Banana is expected to play its ogg. Mp3 is tried first, so the ogg is taken only when no mp3
    // is found for the answer.
    const Case cases[] = {
        {"apple", "queued! cobuild_mp3/a/apple_.mp3"},
        {"banana", "ogg cobuild_ogg/b/banana_.ogg"},
        {"orange", "queued! cobuild_mp3/O/Orange_.mp3"}, // the subfolder and the name differ in case
    };
    int qid = 1100;
    for (const Case &c : cases) {
        outputs.calls.clear();
        const zdb3::Question question =
            AddQuestion(++qid, QString::fromUtf8(c.answer), QStringLiteral("Sub/Question1.WAV"));
        // The spoken text differs from the answer, so the dictionary file must come from the
        // question's answer, not from the text.
        EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("spoken text"), true), StudySpeakSource::AutoVoiceFile)
            << c.answer;
        const QString played = QString::fromUtf8(c.played);
        // Splits the expected string at its first space: "ogg cobuild_ogg/b/banana_.ogg" gives the
        // kind "ogg", and the rest is joined to the voice folder.
        const QString kind = played.section(u' ', 0, 0);
        EXPECT_EQ(outputs.calls, QStringList{kind + u' ' + Voice(played.section(u' ', 1))}) << c.answer;
    }
}

TEST_F(SpeechRouterTest, WithoutAFileSpeechFallsToTheAgentThenTheVoiceThenNothing)
{
    SpeechRouteOptions options = FilesOnly();
    options.useAgentVoice = true;
    SpeechRouter router(outputs, options);
    const zdb3::Question question = AddQuestion(1200, QStringLiteral("cherry"), QString());

    outputs.agentRunning = true;
    outputs.hasVoice = true;
    // With both the agent and the voice ready, the agent wins. Cherry has no dictionary file, so
    // the request falls past the files.
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("cherry pie"), true), StudySpeakSource::Speech4);
    outputs.agentRunning = false;
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("cherry pie"), true), StudySpeakSource::Speech5);
    outputs.hasVoice = false;
    // When neither is available the result is None, and no request is recorded for this third
    // call.
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("cherry pie"), true), StudySpeakSource::None);
    EXPECT_EQ(outputs.calls, (QStringList{QStringLiteral("agent cherry pie"), QStringLiteral("voice! cherry pie")}));

    // The agent option off: a running agent is not asked.
    outputs.calls.clear();
    outputs.agentRunning = true;
    outputs.hasVoice = true;
    // Replaces the options of the existing router, so a later AutoSpeak follows the new ones.
    router.SetOptions(FilesOnly());
    // Purge is false here, so the voice request carries no "!".
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("cherry"), false), StudySpeakSource::Speech5);
    EXPECT_EQ(outputs.calls, QStringList{QStringLiteral("voice cherry")});
}

TEST_F(SpeechRouterTest, ATextOfNoQuestionIsLookedUpByItself)
{
    outputs.hasVoice = true;
    SpeechRouter router(outputs, FilesOnly());
    // With no question the text itself is looked up as the word. A default-made Question gets the
    // same treatment on the next line.
    EXPECT_EQ(router.AutoSpeak(nullptr, QStringLiteral("apple"), false), StudySpeakSource::AutoVoiceFile);
    const zdb3::Question placeholder;
    EXPECT_EQ(router.AutoSpeak(&placeholder, QStringLiteral("banana"), false), StudySpeakSource::AutoVoiceFile);
    EXPECT_EQ(router.AutoSpeak(nullptr, QStringLiteral("cherry"), false), StudySpeakSource::Speech5);
    EXPECT_EQ(outputs.calls, (QStringList{QStringLiteral("queued ") + Voice(QStringLiteral("cobuild_mp3/a/apple_.mp3")),
                                          QStringLiteral("ogg ") + Voice(QStringLiteral("cobuild_ogg/b/banana_.ogg")),
                                          QStringLiteral("voice cherry")}));
}

TEST_F(SpeechRouterTest, WithEveryFileOptionOffNoFileIsLookedFor)
{
    SpeechRouteOptions options = FilesOnly();
    options.useWavVoice = false;
    options.useAutoAssignedVoicefile = false;
    SpeechRouter router(outputs, options);
    const zdb3::Question question = AddQuestion(1300, QStringLiteral("apple"), QStringLiteral("Sub/Question1.WAV"));
    // Both file options are off, so the file on disk is ignored. With the agent off and no voice,
    // the result is None.
    EXPECT_EQ(router.AutoSpeak(&question, QStringLiteral("apple"), true), StudySpeakSource::None);
    EXPECT_TRUE(outputs.calls.isEmpty());
}

TEST_F(SpeechRouterTest, AWordCannotNameAFileOutsideTheVoiceFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Makes voice/cobuild_mp3. One secret_.mp3 goes at the root, outside the folder, and one
    // inside cobuild_mp3; no word may reach either.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("voice/cobuild_mp3/.")));
    for (const char *name : {"secret_.mp3", "voice/cobuild_mp3/secret_.mp3"}) {
        QFile file(root.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SpeechRouteOptions options = FilesOnly();
    options.wavVoiceFolder = root.filePath(QStringLiteral("voice"));
    SpeechRouter router(outputs, options);
    for (const char *word : {"../../secret", "..\\..\\secret", "./../secret", "/secret", ".."})
        EXPECT_FALSE(router.PlayDictionaryVoice(QString::fromUtf8(word), true)) << word;
    EXPECT_TRUE(outputs.calls.isEmpty()) << outputs.calls.join(u'|').toStdString();

    // The name is the folder, then the word's first letter as a subfolder, then the word with "_"
    // and the extension; a space in the word is kept.
    EXPECT_EQ(SpeechRouter::DictionaryVoiceName(QStringLiteral("cobuild_mp3"), QStringLiteral("mp3"),
                                                QStringLiteral("ice cream")),
              QStringLiteral("cobuild_mp3/i/ice cream_.mp3"));
    EXPECT_TRUE(SpeechRouter::DictionaryVoiceName(QStringLiteral("cobuild_mp3"), QStringLiteral("mp3"), QString())
                    .isEmpty());
}

TEST_F(SpeechRouterTest, PlayWavvoiceTellsWhetherTheFileWasPlayed)
{
    SpeechRouter router(outputs, FilesOnly());
    // Returns true only when the file exists and the output plays it. A missing file makes no
    // request, and a file the output cannot play is still requested but returns false.
    EXPECT_TRUE(router.PlayWavvoice(QStringLiteral("Sub\\Question1.WAV"), false));
    EXPECT_FALSE(router.PlayWavvoice(QStringLiteral("Sub\\nothing.wav"), false));
    outputs.playable = false;
    EXPECT_FALSE(router.PlayWavvoice(QStringLiteral("Sub\\Question1.WAV"), true));
    EXPECT_EQ(outputs.calls, (QStringList{QStringLiteral("queued ") + Voice(QStringLiteral("Sub/Question1.WAV")),
                                          QStringLiteral("queued! ") + Voice(QStringLiteral("Sub/Question1.WAV"))}));
}

TEST_F(SpeechRouterTest, JudgeSoundsAndStoppingGoToTheOutputs)
{
    SpeechRouter router(outputs, FilesOnly());
    // The router also serves as a StudySoundPort; calls through the port reach PlayEffect and
    // StopAll unchanged.
    StudySoundPort &port = router;
    port.PlaySoundFile(QStringLiteral("/sounds/right.wav"));
    port.StopAll();
    EXPECT_EQ(outputs.calls, (QStringList{QStringLiteral("effect /sounds/right.wav"), QStringLiteral("stop")}));
}
