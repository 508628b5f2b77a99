/*
 * Checks AgentVoice in four areas: parsing of leading pitch and volume tags, mapping of the
 * agent's pitch and volume scales onto the engine's ranges, falling back from an unknown mode id
 * to the language's mode, and applying tags to a single utterance.
 */
#include "agent/AgentVoice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AgentVoiceTest, LeadingTagsAreReadAndNotSpoken)
{
    struct Case
    {
        QString text;
        std::optional<int> pitch;
        std::optional<int> volume;
        QString rest;
    };
    // Only leading tags are read, in either order and with any letter case. An unclosed tag, a tag
    // after other text or an unknown tag such as spd leaves the whole text unchanged.
    const Case cases[] = {
        { QStringLiteral("\\pit=120\\\\vol=80\\Hello"), 120, 80, QStringLiteral("Hello") },
        { QStringLiteral("\\Vol=5\\\\PIT=7\\x"), 7, 5, QStringLiteral("x") },
        { QStringLiteral("\\pit=120\\"), 120, std::nullopt, QString() },
        { QStringLiteral("\\pit=-1\\a"), -1, std::nullopt, QStringLiteral("a") },
        { QStringLiteral("\\pit=12 a"), std::nullopt, std::nullopt, QStringLiteral("\\pit=12 a") }, // unclosed
        { QStringLiteral("a \\pit=12\\"), std::nullopt, std::nullopt, QStringLiteral("a \\pit=12\\") }, // not leading
        { QStringLiteral("\\spd=9\\b"), std::nullopt, std::nullopt, QStringLiteral("\\spd=9\\b") },
    };
    for (const Case &c : cases) {
        const AgentVoice::TaggedText tagged = AgentVoice::SplitTags(c.text);
        EXPECT_EQ(tagged.pitch, c.pitch) << qPrintable(c.text);
        EXPECT_EQ(tagged.volume, c.volume) << qPrintable(c.text);
        EXPECT_EQ(tagged.text, c.rest) << qPrintable(c.text);
    }
}

TEST(AgentVoiceTest, AgentScalesMapOntoTheEngine)
{
    struct Case
    {
        int agent;
        int pitch;
        int volume;
    };
    // Pitch is halved and clamped to 0..100, so 150 gives 75, 300 gives 100 and -5 gives 0. Volume
    // keeps its value clamped to 0..200.
    const Case cases[] = { { 100, 50, 100 }, { 0, 0, 0 }, { 200, 100, 200 }, { 300, 100, 200 },
                           { 150, 75, 150 }, { -5, 0, 0 }, { 99999, 100, 200 } };
    for (const Case &c : cases) {
        EXPECT_EQ(AgentVoice::EnginePitch(c.agent), c.pitch) << c.agent;
        EXPECT_EQ(AgentVoice::EngineVolume(c.agent), c.volume) << c.agent;
    }
}

TEST(AgentVoiceTest, AWindowsModeIdFallsBackToItsLanguage)
{
    AgentVoice voice;
    ASSERT_TRUE(voice.SetLanguageId(0x409));
    // A braced id that names no voice falls back to the mode for language 0x409.
    EXPECT_TRUE(voice.SetTtsModeId(QStringLiteral("{CA141FD0-AC7F-11D1-97A3-006008273000}")));
    EXPECT_EQ(voice.TtsModeId(), QStringLiteral("gmw/en-US"));

    ASSERT_TRUE(voice.SetLanguageId(0x809));
    EXPECT_TRUE(voice.SetTtsModeId(QStringLiteral("jpx/ja"))) << "a named voice wins over the language";
    EXPECT_EQ(voice.TtsModeId(), QStringLiteral("jpx/ja"));

    ASSERT_TRUE(voice.SetLanguageId(0x7777));
    // With an unknown language and an unknown id, the call fails and the previous mode stays.
    EXPECT_FALSE(voice.SetTtsModeId(QStringLiteral("{unknown}"))) << "nothing to speak with";
    EXPECT_EQ(voice.TtsModeId(), QStringLiteral("jpx/ja"));
}

TEST(AgentVoiceTest, TagsSetTheEngineForThatText)
{
    QTemporaryDir dir;
    AgentVoice voice;
    voice.Engine().SetWavOutput(dir.filePath(QStringLiteral("out.wav")));
    voice.SetDefaultPitch(130);
    // The tag pitch of 200 maps to engine pitch 100 for this text.
    ASSERT_TRUE(voice.Speak(QStringLiteral("\\pit=200\\\\vol=50\\Hello")));
    EXPECT_EQ(voice.Engine().Pitch(), 100);
    EXPECT_EQ(voice.Engine().Volume(), 50);
    ASSERT_TRUE(voice.Speak(QStringLiteral("Again")));
    // The default pitch of 130 halves to 65, and the volume returns to 100 once the tags are gone.
    EXPECT_EQ(voice.Engine().Pitch(), 65) << "without a tag the character's own pitch";
    EXPECT_EQ(voice.Engine().Volume(), 100);
    voice.Stop();
}

} // namespace
