/*
 * Tests CAnswerList: adding texts, reading entries by index, marking entries matched, judging a
 * typed answer, and filling the list from a zdb3::Question by mode. ListOf and Texts turn literals
 * into a list and back into a vector, so whole contents compare in one expectation. The judge
 * cases run as a parameterized suite, each row giving the answers, the typed text, the case flag,
 * the expected code and the index expected to be marked.
 */
#include "db/zdb3/Question.h"
#include "study/CAnswerList.h"

#include <gtest/gtest.h>

namespace {

// Adds each literal through Add, in order, so trimming and duplicate dropping happen as they would
// for real input.
CAnswerList ListOf(std::initializer_list<const char *> answers)
{
    CAnswerList list;
    for (const char *answer : answers)
        list.Add(QString::fromUtf8(answer));
    return list;
}

// Reads GetText for every index from 0 to Size()-1, so the vector keeps the list's order.
std::vector<QString> Texts(const CAnswerList &list)
{
    std::vector<QString> texts;
    for (int i = 0; i < list.Size(); ++i)
        texts.push_back(list.GetText(i));
    return texts;
}

TEST(CAnswerList, AddTrimsAndKeepsOneOfEachExactText)
{
    // Traced: " apple\t" trims to "apple", the second "apple" is dropped as a duplicate, "Apple"
    // stays as a separate entry, and "\t \t" trims to an empty text that is still kept.
    CAnswerList list = ListOf({" apple\t", "apple", "Apple", "\t \t"});
    EXPECT_EQ(Texts(list), (std::vector<QString>{"apple", "Apple", ""}))
        << "texts differing in case are different answers";
}

TEST(CAnswerList, BadIndexesThrowForGetAtAndReadAsEmptyOtherwise)
{
    CAnswerList list = ListOf({"a"});
    // -1 and 1 lie just below and just past the single entry, so both bounds are checked.
    for (int bad : {-1, 1}) {
        try {
            list.GetAt(bad);
            ADD_FAILURE() << "no throw for " << bad;
        } catch (const QString &message) {
            // GetAt reports a bad index by throwing a QString, not an exception class, so only a
            // QString catch sees it.
            EXPECT_EQ(message, QStringLiteral("正解リストに対するインデックス指定が不正です。"));
        }
        EXPECT_EQ(list.GetText(bad), QString());
        EXPECT_FALSE(list.IsMatched(bad));
        EXPECT_FALSE(list.SetMatched(bad));
    }
    // The failed SetMatched calls must not have counted anything.
    EXPECT_EQ(list.MatchedCount(), 0);
}

TEST(CAnswerList, MatchingCountsEachEntryOnceAndFindsTheFirstUnmatched)
{
    CAnswerList list = ListOf({"a", "b", "c"});
    EXPECT_TRUE(list.SetMatched(1));
    // Marking an already matched entry again still reports success but does not raise the count.
    EXPECT_TRUE(list.SetMatched(1));
    EXPECT_EQ(list.MatchedCount(), 1);
    EXPECT_EQ(list.FirstUnmatched(), 0);
    list.SetMatched(0);
    list.SetMatched(2);
    EXPECT_TRUE(list.AllMatched());
    EXPECT_EQ(list.FirstUnmatched(), -1);

    // With true, matched entries are skipped; every entry is matched here, so nothing is found.
    EXPECT_EQ(list.Find("b", true), -1) << "matched entries are passed over when asked";
    EXPECT_EQ(list.Find("b", false), 1);
    EXPECT_EQ(list.FindNoCase("B", false), 1);
    EXPECT_EQ(list.Find("B", false), -1);

    list.Clear();
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(list.MatchedCount(), 0);
}

// One judge case; index is -1 when no entry should be marked, and name becomes the generated test
// name, so it must be unique and usable as a gtest name.
struct JudgeCase
{
    const char *name;
    std::vector<const char *> answers;
    const char *typed;
    bool ignoreCase;
    AnswerJudgeCode code;
    int index;
};

void PrintTo(const JudgeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CAnswerListJudge : public testing::TestWithParam<JudgeCase>
{
};

TEST_P(CAnswerListJudge, GivesTheCodeAndMarksTheAnswer)
{
    const JudgeCase &c = GetParam();
    CAnswerList list;
    for (const char *answer : c.answers)
        list.Add(QString::fromUtf8(answer));
    // Seeded with -2 so a Judge that never writes index fails against any expected value.
    int index = -2;
    EXPECT_EQ(list.Judge(QString::fromUtf8(c.typed), c.ignoreCase, false, index), c.code);
    EXPECT_EQ(index, c.index);
    // A right answer marks exactly one entry; Wrong and the two commands mark none.
    EXPECT_EQ(list.MatchedCount(), c.index >= 0 ? 1 : 0);
    if (c.index >= 0) {
        EXPECT_TRUE(list.IsMatched(c.index));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CAnswerListJudge,
    testing::Values(
        JudgeCase{"Exact", {"dog", "apple"}, "apple", false, AnswerJudgeCode::Exact, 1},
        JudgeCase{"CaseIgnored", {"apple"}, "APPLE", true, AnswerJudgeCode::Exact, 0},
        JudgeCase{"CaseIgnoredBeyondAscii", {"Ärger"}, "äRGER", true, AnswerJudgeCode::Exact, 0},
        JudgeCase{"CapitalForgotten", {"Apple"}, "apple", false, AnswerJudgeCode::Capitalized, 0},
        JudgeCase{"CapitalWhereNoneIs", {"apple"}, "Apple", false, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"CapitalOfNonAsciiLetter", {"Élan"}, "élan", false, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"PeriodForgotten", {"I am here."}, "I am here", false, AnswerJudgeCode::MissingPeriod, 0},
        JudgeCase{"CapitalAndPeriodForgotten", {"Go."}, "go", false, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"QuestionMarkForgotten", {"Who are you?"}, "Who are you", false,
                  AnswerJudgeCode::MissingQuestionMark, 0},
        JudgeCase{"MarkTypedTwice", {"Yes."}, "Yes..", false, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"ExitInAnyCase", {"apple"}, "!ExIt", false, AnswerJudgeCode::ExitCommand, -1},
        JudgeCase{"EndInAnyCase", {"apple"}, "!END", true, AnswerJudgeCode::EndCommand, -1},
        JudgeCase{"ExitThatIsAnAnswer", {"!exit"}, "!EXIT", false, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"EndThatIsAnAnswer", {"!end"}, "!end", false, AnswerJudgeCode::Exact, 0},
        JudgeCase{"Wrong", {"apple"}, "pear", true, AnswerJudgeCode::Wrong, -1},
        JudgeCase{"NoAnswers", {}, "apple", true, AnswerJudgeCode::Wrong, -1}),
    [](const testing::TestParamInfo<JudgeCase> &info) { return std::string(info.param.name); });

TEST(CAnswerList, JudgePassesOverGivenAnswersOnlyWhenAsked)
{
    CAnswerList list = ListOf({"a", "b"});
    list.SetMatched(0);
    int index = -2;
    // With skipping on, the already matched "a" gives Wrong; with skipping off it gives Exact, and
    // the count stays 1 because the same entry is marked again.
    EXPECT_EQ(list.Judge("a", false, true, index), AnswerJudgeCode::Wrong);
    EXPECT_EQ(list.Judge("a", false, false, index), AnswerJudgeCode::Exact);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.MatchedCount(), 1);

    list.Add("!exit");
    list.SetMatched(2);
    EXPECT_EQ(list.Judge("!Exit", false, true, index), AnswerJudgeCode::Wrong)
        << "an answer \"!exit\" keeps the command away even once given";
}

TEST(CAnswerList, FillForTakesTheSideTheModeTypesUpToTheFirstEmptyItem)
{
    zdb3::Question question;
    // Modes 0, 4 and 6 take the answer side: "走る" twice collapses to one entry, and the empty item
    // stops the fill before "遅れる". Mode 2 takes the question side: tags are stripped from the
    // first item, " go " is trimmed, the repeated "run" is dropped, and "" stops the fill.
    question.SetQuestionList({"%norun%ve", " go ", "run", "", "late"});
    question.SetAnswerList({"走る", "走る", "", "遅れる"});

    CAnswerList list;
    for (int mode : {0, 4, 6}) {
        list.FillFor(mode, question);
        EXPECT_EQ(Texts(list), (std::vector<QString>{"走る"})) << "mode " << mode;
    }
    list.SetMatched(0);
    list.FillFor(2, question);
    EXPECT_EQ(Texts(list), (std::vector<QString>{"run", "go"})) << "tags removed, trimmed, once each";
    // FillFor starts over, so the mark set before it is gone.
    EXPECT_EQ(list.MatchedCount(), 0);
    for (int mode : {1, 3, 5}) {
        list.FillFor(mode, question);
        EXPECT_EQ(list.Size(), 0) << "mode " << mode;
    }
}

} // namespace
