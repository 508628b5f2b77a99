/*
 * Checks the smart-learning page's text helpers against fixed cases. These cover retention
 * circles, waits until the next level-up, ages of the last study, question-count choices, the
 * fallback period index, the removal question and joined answers. Each time helper takes a moment
 * and a fixed now, so every result depends only on the seconds between them.
 */
#include "planning/smartlearning/SmartLearningPageTexts.h"

#include <gtest/gtest.h>

namespace T = SmartLearningPageTexts;

namespace {

// A fixed now keeps every time case reproducible; each case adds seconds to it or subtracts
// seconds from it.
constexpr qint64 kNow = 1700000000;

TEST(SmartLearningPageTexts, RetentionLosesACirclePerTwentyPoints)
{
    struct Case { int retention; const char *text; };
    // Worked cases: 0 gives five filled circles, both 41 and 50 give two, and 81 and 100 give
    // none.
    for (const Case &c : {Case{0, "●●●●●"}, Case{41, "●●○○○"}, Case{50, "●●○○○"}, Case{81, "○○○○○"},
                          Case{100, "○○○○○"}}) {
        EXPECT_EQ(T::RetentionText(c.retention), QString::fromUtf8(c.text)) << c.retention;
    }
}

TEST(SmartLearningPageTexts, NextLevelUpRoundsUpToItsUnit)
{
    struct Case { qint64 wait; const char *text; };
    // Waits round up: 1 second shows 1 minute, 3601 seconds shows 2 hours and 86401 seconds shows
    // 2 days. Zero and negative waits both show that a level-up is possible now.
    for (const Case &c : {Case{-10, "今すぐ可能"}, Case{0, "今すぐ可能"}, Case{1, "1 分後"},
                          Case{59 * 60 + 30, "60 分後"}, Case{3600, "1 時間後"}, Case{3601, "2 時間後"},
                          Case{86399, "24 時間後"}, Case{86400, "1 日後"}, Case{86401, "2 日後"}}) {
        EXPECT_EQ(T::NextLevelUpText(kNow + c.wait, kNow), QString::fromUtf8(c.text)) << c.wait;
    }
    // A stored moment of 0 counts as never answered and shows "possible now", however far it lies
    // before kNow.
    EXPECT_EQ(T::NextLevelUpText(0, kNow), QStringLiteral("今すぐ可能")) << "never answered";
}

TEST(SmartLearningPageTexts, StudyDateTruncatesToItsUnit)
{
    struct Case { qint64 ago; const char *text; };
    // Ages truncate instead of rounding up: 59 seconds shows 0 minutes, 86399 seconds shows 23
    // hours, and three days plus five seconds shows 3 days.
    for (const Case &c : {Case{59, "0 分前"}, Case{3599, "59 分前"}, Case{3600, "1 時間前"},
                          Case{86399, "23 時間前"}, Case{86400, "1 日前"}, Case{3 * 86400 + 5, "3 日前"}}) {
        EXPECT_EQ(T::StudyDateText(kNow - c.ago, kNow), QString::fromUtf8(c.text)) << c.ago;
    }
    // A study moment of 0 shows a dash instead of an age.
    EXPECT_EQ(T::StudyDateText(0, kNow), QStringLiteral("-"));
}

TEST(SmartLearningPageTexts, CountChoicesStopAtTheListSize)
{
    EXPECT_TRUE(T::CountChoices(9).empty());
    // Only choices no larger than the list size remain, and 75 itself is one of the choices.
    EXPECT_EQ(T::CountChoices(75), (std::vector<int>{10, 20, 30, 50, 75}));
    EXPECT_EQ(T::CountChoices(5000).size(), 12u);
}

TEST(SmartLearningPageTexts, StoredPeriodOutsideTheListShowsTenDays)
{
    EXPECT_EQ(T::DisplayPeriodIndex(-1), 2);
    EXPECT_EQ(T::DisplayPeriodIndex(10), 2);
    EXPECT_EQ(T::DisplayPeriodIndex(9), 9);
    // Index 9 is the last valid entry, which holds 730 days; -1 and 10 both fall outside the list.
    EXPECT_EQ(T::DisplayPeriods().at(9).days, 730);
}

TEST(SmartLearningPageTexts, RemovalQuestionNamesTheFirstTen)
{
    std::vector<QString> answers;
    for (int i = 1; i <= 11; ++i)
        answers.push_back(QStringLiteral("w%1").arg(i));
    // Eleven answers: the first ten are listed, then "...", then the full count of 11.
    const QString text = T::RemovalQuestion(answers);
    EXPECT_TRUE(text.startsWith(QStringLiteral("下記の問題をスマート学習リストから削除してもよろしいですか？\n"
                                               "（削除した問題はゴミ箱に残ります）\n\n\n   w1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("   w10\n   ...\n\n  問題数：11")));
    EXPECT_FALSE(text.contains(QStringLiteral("w11")));

    // An answer containing %1 must come out verbatim, not be treated as a placeholder.
    EXPECT_TRUE(T::RemovalQuestion({QStringLiteral("%1 a")}).endsWith(QStringLiteral("   %1 a\n\n  問題数：1")));
}

TEST(SmartLearningPageTexts, AnswersJoinWithSlash)
{
    EXPECT_EQ(T::AnswerText({QStringLiteral("apple"), QStringLiteral("ringo")}), QStringLiteral("apple/ringo"));
    EXPECT_EQ(T::AnswerText({}), QString());
}

} // namespace
