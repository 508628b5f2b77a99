/*
 * Tests AppQuestionMenuPort, which connects the question menu to a sound port, a speech output set
 * and a web dictionary list. RecordingSpeech writes each call it receives as a line of text, so
 * the routing can be compared as strings. VoiceOnlyOutputs exposes only the voice flag. The
 * fixture fills every dictionary slot, with one disabled, and captures the pages opened through
 * the browser recorder.
 */
#include "app/maindialog/AppQuestionMenuPort.h"
#include "app/maindialog/OpenWebDict.h"
#include "study/StudySoundPort.h"
#include "study/speech/SpeechOutputs.h"
#include "tools/WebDictList.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "tests/support/UrlRecorder.h"

#include <gtest/gtest.h>

namespace {

class RecordingSpeech : public StudySoundPort
{
public:
    StudySpeakSource Speak(const zdb3::Question *question, const QString &text, bool purge) override
    {
        // The line reads "speak", then "(question)" when a question is given, "!" when purge is
        // set, then the text.
        calls << QStringLiteral("speak%1%2 %3")
                     .arg(question ? QStringLiteral("(question)") : QString(), purge ? QStringLiteral("!") : QString(),
                          text);
        return StudySpeakSource::Speech5;
    }
    void PlaySoundFile(const QString &path) override { calls << QStringLiteral("sound ") + path; }
    void StopAll() override { calls << QStringLiteral("stop"); }

    QStringList calls;
};

class VoiceOnlyOutputs : public SpeechOutputs
{
public:
    bool PlayQueued(const QString &, bool) override { return false; }
    bool PlayOgg(const QString &) override { return false; }
    bool AgentRunning() override { return false; }
    void SpeakByAgent(const QString &) override {}
    bool HasVoice() override { return hasVoice; }
    void SpeakByVoice(const QString &, bool) override {}
    void PlayEffect(const QString &) override {}
    void StopAll() override {}

    bool hasVoice = false;
};

class AppQuestionMenuPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < WebDictList::kMaxEntries; ++i) {
            WebDictEntry entry;
            entry.title = QStringLiteral("dict %1").arg(i);
            entry.head = QStringLiteral("https://dict%1.example.org/search?q=").arg(i);
            entry.foot = QStringLiteral("&lang=en");
            // Only entry 1 is disabled, so its test can show a disabled entry still opens by
            // index.
            entry.enabled = i != 1;
            ASSERT_TRUE(dicts.Append(entry));
        }
    }

    UrlRecorder browser{{"http", "https"}};
    WebDictList dicts;
    RecordingSpeech speech;
    VoiceOnlyOutputs outputs;
};

TEST_F(AppQuestionMenuPortTest, SpeaksAndStopsThroughTheRunsRoutingAndFollowsTheVoice)
{
    AppQuestionMenuPort port(speech, outputs, dicts);
    // SpeechAvailable follows the outputs' HasVoice each time it is asked, not a value read at
    // construction.
    EXPECT_FALSE(port.SpeechAvailable());
    outputs.hasVoice = true;
    EXPECT_TRUE(port.SpeechAvailable());

    port.AutoSpeak(QStringLiteral("apple, an apple"));
    port.StopAllSounds();
    // AutoSpeak arrives with no question and purge set, hence "speak!"; StopAllSounds goes to the
    // port's StopAll.
    EXPECT_EQ(speech.calls, QStringList({QStringLiteral("speak! apple, an apple"), QStringLiteral("stop")}));
    EXPECT_EQ(&port.WebDicts(), &dicts);
}

TEST_F(AppQuestionMenuPortTest, DictionaryPagesOpenForEntriesInTheListOnly)
{
    // A disabled entry still opens when asked for by its index; the menus leave it out.
    EXPECT_TRUE(OpenWebDict(dicts, QStringLiteral("apple"), 0));
    EXPECT_TRUE(OpenWebDict(dicts, QStringLiteral("pear"), 1));
    // Indices at or past kMaxEntries, negatives and an empty list all open nothing.
    EXPECT_FALSE(OpenWebDict(dicts, QStringLiteral("apple"), WebDictList::kMaxEntries));
    EXPECT_FALSE(OpenWebDict(dicts, QStringLiteral("apple"), -1));
    EXPECT_FALSE(OpenWebDict(WebDictList(), QStringLiteral("apple"), 0));

    AppQuestionMenuPort port(speech, outputs, dicts);
    port.OpenWebDict(QStringLiteral("a&b c"), 19);
    // Index 20 opens nothing, since only three pages are recorded: indices 0, 1 and 19.
    port.OpenWebDict(QStringLiteral("lost"), 20);

    ASSERT_EQ(browser.opened.size(), 3);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://dict0.example.org/search?q=apple&lang=en")));
    // The disabled entry 1 was opened.
    EXPECT_EQ(browser.opened[1].host(), QStringLiteral("dict1.example.org"));
    // The word stays one word of the query, whatever it holds.
    EXPECT_EQ(browser.opened[2], QUrl(QStringLiteral("https://dict19.example.org/search?q=a%26b%20c&lang=en")));
}

} // namespace

