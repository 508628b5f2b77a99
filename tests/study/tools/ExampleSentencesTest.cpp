/*
 * Tests ExampleSentences. Extract keeps lines that begin with "・" and have English, splitting each
 * into English and Japanese parts. Markup puts each part on a blue line with angle brackets made
 * full-width, then the hints. SpokenText joins only the English parts.
 */
#include "study/tools/ExampleSentences.h"

#include <gtest/gtest.h>

namespace {

TEST(ExampleSentencesTest, ExamplesAreTheLinesMarkedAsSuch)
{
    // The headword line, "・りんご" with no English, and a "・" after a leading space give nothing; the
    // spaces and full-width space before the Japanese are trimmed off.
    const QStringList reply = {
        QStringLiteral("【名】りんご"),
        QStringLiteral("・I ate an apple.私はりんごを食べた。"),
        QStringLiteral("・ She's (very) fond of apples, isn't she?　 彼女はりんごが大好きですね。"),
        QStringLiteral("・An apple a day keeps the doctor away."),
        QStringLiteral("・りんご"),
        QStringLiteral(" ・Not at the start.始まりではない"),
    };
    const std::vector<ExampleSentence> expected = {
        {QStringLiteral("I ate an apple."), QStringLiteral("私はりんごを食べた。")},
        {QStringLiteral("She's (very) fond of apples, isn't she?"), QStringLiteral("彼女はりんごが大好きですね。")},
        {QStringLiteral("An apple a day keeps the doctor away."), QString()},
    };
    EXPECT_EQ(ExampleSentences::Extract(reply), expected);
}

TEST(ExampleSentencesTest, AreShownInBlueBeforeTheHintsAndSpokenInEnglish)
{
    const std::vector<ExampleSentence> examples = {
        {QStringLiteral("I ate an <b>apple</b>."), QStringLiteral("私は食べた。")},
        {QStringLiteral("Apples."), QString()},
    };
    // Lines are joined with CRLF. The "<b>" becomes "＜b＞" so it shows as text, an empty Japanese
    // part adds no line, and the hint comes last, unstyled.
    EXPECT_EQ(ExampleSentences::Markup(examples, {QStringLiteral("a で始まる")}),
              QStringLiteral("<font color=\"blue\">I ate an ＜b＞apple＜/b＞.</font>\r\n"
                             "<font color=\"blue\">私は食べた。</font>\r\n"
                             "<font color=\"blue\">Apples.</font>\r\n"
                             "a で始まる"));
    // Spoken text keeps the raw "<b>" and joins the English parts with "\n".
    EXPECT_EQ(ExampleSentences::SpokenText(examples), QStringLiteral("I ate an <b>apple</b>.\nApples."));
}

} // namespace
