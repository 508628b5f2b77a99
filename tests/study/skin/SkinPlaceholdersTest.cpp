/*
 * Checks ExpandSkinPlaceholders, which turns %name% tokens in skin text into values taken from a
 * SkinDialogState. Each Case holds the input text, a function that sets fields on a default state,
 * and the text expected back. The loop runs every case on a fresh state, so a case sees only its
 * own settings. The cases cover width padding, derived counts and typing speed, word counts of
 * answers, repeated and unknown tokens, stray percent signs, and substituted text that must not be
 * expanded again.
 */
#include "tests/support/PrintQString.h"
#include "study/skin/SkinPlaceholders.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    // Sets only the fields the case needs; everything else keeps the SkinDialogState defaults.
    std::function<void(SkinDialogState &)> set;
    const char *expected;
};

TEST(SkinPlaceholders, EachPlaceholderAtItsWidth)
{
    // %nPoint% is padded to four places, so 5 gives "   5", while wider values such as 123456 are
    // not cut. In a review round, %nQuestions% is derived from shownInRound and remainNow, with 2
    // and 4 giving 7, rather than from runQuestionCount, and at End it is 0. %nInputSpeed% counts
    // whole seconds: 100 keys in 30999 ms is 100 / 30 * 60 = 200.00, and 10 in 7000 ms gives
    // 85.71. Zero keys give 0, and under one second the token is left as written.
    const Case cases[] = {
        {"%nPoint%", [](SkinDialogState &s) { s.points = 1200; }, "1200"},
        {"[%nPoint%]", [](SkinDialogState &s) { s.points = 5; }, "[   5]"},
        {"%nPoint%", [](SkinDialogState &s) { s.points = 123456; }, "123456"},
        {"%nMistakeReply%/%nMistakeReply2%", [](SkinDialogState &s) { s.reviewPasses = 2, s.review2Passes = 3; }, "2/3"},
        {"%nCorrectsNow% %nMistakesNow% %nCorrectsAll% %nMistakesAll%",
         [](SkinDialogState &s) { s.correctNow = 1, s.mistakeNow = 2, s.correctAll = 30, s.mistakeAll = 4; }, "1 2 30 4"},
        {"%nRemindQuestions%", [](SkinDialogState &s) { s.remainNow = 7; }, "7"},
        {"%nQuestions%", [](SkinDialogState &s) { s.runQuestionCount = 20, s.remainNow = 4; }, "20"},
        {"%nQuestions%",
         [](SkinDialogState &s) { s.round = SkinDialogState::ReviewRound, s.shownInRound = 2, s.remainNow = 4; }, "7"},
        {"%nQuestions%", [](SkinDialogState &s) { s.step = SkinDialogState::End, s.runQuestionCount = 20; }, "0"},
        {"%nInputSpeed%", [](SkinDialogState &s) { s.keystrokes = 100, s.answerMsec = 30999; }, "200.00"},
        {"%nInputSpeed%", [](SkinDialogState &s) { s.keystrokes = 10, s.answerMsec = 7000; }, "85.71"},
        {"%nInputSpeed%", [](SkinDialogState &s) { s.keystrokes = 0, s.answerMsec = 7000; }, "0"},
        {"%nInputSpeed%", [](SkinDialogState &s) { s.keystrokes = 5, s.answerMsec = 0; }, "%nInputSpeed%"},
        {"%nInputSpeed%", [](SkinDialogState &s) { s.keystrokes = 5, s.answerMsec = 999; }, "%nInputSpeed%"},
        {"%strTitle%|%strBanner%|%strAnswer%|%strResultComment%",
         [](SkinDialogState &s) {
             // Strings go in as they are, unpadded, and a later case shows that a title holding
             // %nPoint% stays literal, so substituted text is never scanned again.
             s.title = QStringLiteral("訳そう"), s.banner = QStringLiteral("b"), s.answerShown = QStringLiteral("apple");
             s.resultComment = QStringLiteral("正解！");
         },
         "訳そう|b|apple|正解！"},
        {"%nAnswerWord1% %nAnswerWord2% %nAnswerWord3% %nAnswerWord5%",
         [](SkinDialogState &s) { s.answers = {QStringLiteral("  look\tafter  "), QStringLiteral("a b  c")}; },
         "2 3 0 0"},
        {"%nPoint%%nPoint% and %%nPoint%%", [](SkinDialogState &s) { s.points = 1; }, "   1   1 and %   1%"},
        {"%nUnknown% 100% %nAnswerWord6%", [](SkinDialogState &) {}, "%nUnknown% 100% %nAnswerWord6%"},
        {"%strTitle%", [](SkinDialogState &s) { s.title = QStringLiteral("%nPoint% is 50%"); }, "%nPoint% is 50%"},
    };
    // Word counts split on any run of spaces or tabs, so "  look\tafter  " is 2 and "a b  c" is 3;
    // answers that are not there count 0. Unknown names, %nAnswerWord6% and a lone percent sign
    // stay untouched, and %%nPoint%% keeps its outer percent signs around the padded value.
    for (const Case &c : cases) {
        SkinDialogState state;
        c.set(state);
        EXPECT_EQ(ExpandSkinPlaceholders(QString::fromUtf8(c.text), state), QString::fromUtf8(c.expected)) << c.text;
    }
}

} // namespace
