/*
 * Checks the texts QuestionSides derives from one zdb3::Question: answer and question sides,
 * single answers, speed-reply and description texts, pronunciations, each mode's prompt, and
 * choice texts. The question has an empty middle answer, so the tests show which texts keep empty
 * entries and which drop them.
 */
#include "db/zdb3/Question.h"
#include "markup/QuestionSides.h"

#include <gtest/gtest.h>

namespace {

zdb3::Question MakeQuestion()
{
    zdb3::Question question(nullptr, 7);
    question.SetQuestionList({QStringLiteral("%ve走る"), QStringLiteral("駆ける")});
    // The empty second answer shows up as "//" in AnswerSide ("run" + "/" + "" + "/" + "dash"),
    // and as two spaces in AnswerText(q, -1). SpeedReplyText drops it, which gives "run, dash".
    question.SetAnswerList({QStringLiteral("run"), QString(), QStringLiteral("dash")});
    question.SetHintList({QStringLiteral("r...")});
    question.SetDescriptionList({QStringLiteral("不規則動詞")});
    question.SetPronounceList({QString(), QStringLiteral("dæʃ")});
    return question;
}

TEST(QuestionSides, TextsDerivedFromAQuestion)
{
    const zdb3::Question q = MakeQuestion();
    EXPECT_EQ(QuestionSides::AnswerSide(q), QStringLiteral("run//dash"));
    EXPECT_EQ(QuestionSides::QuestionSide(q, true), QStringLiteral("【動詞】走る\r\n駆ける"));
    EXPECT_EQ(QuestionSides::QuestionSide(q, false), QStringLiteral("【動詞】走る 駆ける"));
    EXPECT_EQ(QuestionSides::AnswerText(q, -1), QStringLiteral("run  dash"));
    // A non-negative index picks one answer. Index 3 is past the end and gives an empty text.
    EXPECT_EQ(QuestionSides::AnswerText(q, 2), QStringLiteral("dash"));
    EXPECT_EQ(QuestionSides::AnswerText(q, 3), QString());
    EXPECT_EQ(QuestionSides::SpeedReplyText(q), QStringLiteral("run, dash"));
    // With true, the description comes before the hint on its own line. With false, only the hint
    // is shown.
    EXPECT_EQ(QuestionSides::DescriptionText(q, true), QStringLiteral("不規則動詞\r\nr..."));
    EXPECT_EQ(QuestionSides::DescriptionText(q, false), QStringLiteral("r..."));
    // Index 0 picks the empty first pronunciation. -1 gives "dæʃ".
    EXPECT_EQ(QuestionSides::PronunciationText(q, -1), QStringLiteral("dæʃ"));
    EXPECT_EQ(QuestionSides::PronunciationText(q, 0), QString());
}

TEST(QuestionSides, EachModeShowsItsSide)
{
    const zdb3::Question q = MakeQuestion();
    const QString question = QStringLiteral("【動詞】走る\r\n駆ける");
    const QString answer = QStringLiteral("run\r\n\r\ndash");
    // Modes 1 and 2 prompt with the answers joined by CRLF, where the empty answer becomes an
    // empty line. Every other mode up to 6 prompts with the question side.
    const QString prompts[] = {question, answer, answer, question, question, question, question};
    for (int mode = 0; mode <= 6; ++mode)
        EXPECT_EQ(QuestionSides::Prompt(q, mode), prompts[mode]) << mode;

    // Mode 1 offers question sides, mode 3 answer sides; both sides once answered.
    EXPECT_EQ(QuestionSides::ChoiceText(q, 1, false, false), QStringLiteral("【動詞】走る 駆ける"));
    // Once answered, the other side follows after " = ".
    EXPECT_EQ(QuestionSides::ChoiceText(q, 1, true, false), QStringLiteral("【動詞】走る 駆ける = run//dash"));
    EXPECT_EQ(QuestionSides::ChoiceText(q, 3, false, true), QStringLiteral("run//dash"));
    // With the last argument true, the question side is joined by CRLF, as in QuestionSide(q,
    // true).
    EXPECT_EQ(QuestionSides::ChoiceText(q, 3, true, true), QStringLiteral("run//dash = 【動詞】走る\r\n駆ける"));
}

} // namespace
