/*
 * Tests that PreviousQuestionLines turns a question into labelled lines. The question items are
 * joined with ", " and the answers likewise. Hint and description lines appear only when their
 * lists are non-empty.
 */
#include "study/window/PreviousQuestionLines.h"

#include "db/StringUtils.h"
#include "db/zdb3/Question.h"

#include <gtest/gtest.h>

namespace {

zdb3::Question MakeQuestion(std::vector<QString> hints, std::vector<QString> descriptions)
{
    zdb3::Question question(nullptr, 1);
    question.SetQuestionList({QStringLiteral("%verun"), QStringLiteral("dash")});
    question.SetAnswerList({QStringLiteral("走る"), QStringLiteral("かける")});
    question.SetHintList(std::move(hints));
    question.SetDescriptionList(std::move(descriptions));
    question.SetPronounceList({});
    return question;
}

TEST(PreviousQuestionLines, ShowTheQuestionAndAnswersAndOnlyTheHintsAndDescriptionsItHas)
{
    // The expected line runs the %verun tag through ExpandPartOfSpeechTags instead of spelling out
    // its expansion, so it holds whatever that expansion yields.
    const QString question = QStringLiteral("《問題》 ") + ExpandPartOfSpeechTags(QStringLiteral("%verun"))
        + QStringLiteral(", dash");
    EXPECT_EQ(PreviousQuestionLines(MakeQuestion({}, {})),
              (QStringList{question, QStringLiteral("《解答》 走る, かける")}));
    EXPECT_EQ(PreviousQuestionLines(MakeQuestion({QStringLiteral("r で始まる")}, {QStringLiteral("足で"), QStringLiteral("速く")})),
              (QStringList{question, QStringLiteral("《解答》 走る, かける"), QStringLiteral("《ヒント》 r で始まる"),
                           QStringLiteral("《解説文》 足で, 速く")}));
}

} // namespace
