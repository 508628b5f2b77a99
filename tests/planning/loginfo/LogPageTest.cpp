/*
 * Checks the page's settings logic with no widgets: radios by index, descriptions, which control
 * ids each scope shows, threshold and question-count limits and the range text. Over a small
 * history database it then checks the bar each scope shows. The Counts helper builds pass counts
 * from usable and asked questions, and tests feed them to ControlsOfScope, QuestionRangeText and
 * ScopeBar.
 */
#include "tests/support/HistoryDatabase.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/loginfo/LogPage.h"

#include <algorithm>

namespace {

// A fixed now, so history written an hour and two days before it stays on known sides of the
// 24-hour window.
constexpr qint64 kNow = 1700000000;

LoopPassCounts Counts(int usable, int asked, int finishedPasses = 0)
{
    LoopPassCounts counts;
    counts.usable = usable;
    counts.asked = asked;
    // Usable less asked, kept at zero or above, or usable itself when the two are equal. So
    // Counts(50, 10) leaves 40 and Counts(0, 0) leaves 0.
    counts.remaining = usable == asked ? usable : std::max(0, usable - asked);
    counts.finishedPasses = finishedPasses;
    return counts;
}

bool Contains(const std::vector<int> &ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(LogPage, StartsInOrderWithTheFirstWindowAndFifty)
{
    const LogPage page;
    const LogPageSettings settings = page.Settings();
    EXPECT_EQ(settings.scope, LogScope::InOrder);
    EXPECT_EQ(settings.reviewKind, ReviewKind::Studied);
    EXPECT_EQ(settings.windowHours, 0);
    EXPECT_EQ(settings.thresholdText, QStringLiteral("50"));
    EXPECT_EQ(settings.questionCount, 0);
    EXPECT_EQ(page.ScopeDescription(), QStringLiteral("問題を順番に学習します"));
}

TEST(LogPage, RadiosByIndex)
{
    LogPage page;
    EXPECT_TRUE(page.SetScopeRadio(2));
    EXPECT_EQ(int(page.GetScopeRadio()), 1244);
    // Indexes outside 0 to 2 are refused and leave the last scope chosen.
    EXPECT_FALSE(page.SetScopeRadio(3));
    EXPECT_FALSE(page.SetScopeRadio(-1));
    EXPECT_EQ(page.GetScopeRadio(), LogScope::Weak) << "a refused index changes nothing";
    EXPECT_TRUE(page.SetReviewRadio(2));
    // Review index 2 gives 1250. Time window index 8 is out of range and refused.
    EXPECT_EQ(int(page.GetReviewRadio()), 1250);
    EXPECT_FALSE(page.SetReviewRadio(3));
    EXPECT_FALSE(page.SetTimeWindowIndex(8));
}

TEST(LogPage, DescriptionsOfTheScopes)
{
    LogPage page;
    page.SetScopeRadio(1);
    const struct
    {
        int window;
        int review;
        const char *description;
        int hours;
    } cases[] = {
        {0, 0, "前回に学習した問題を復習します", 0},
        {1, 1, "24時間以内に間違えた問題を復習します", 24},
        {6, 2, "１週間以内に学習していない問題を復習します", 168},
        {7, 0, "１ヶ月以内に学習した問題を復習します", 720},
    };
    // Window index gives hours: 0 gives 0, 1 gives 24, 6 gives 168 (7 × 24) and 7 gives 720 (30 ×
    // 24). The review index picks studied, mistaken or not studied, and the description names
    // both.
    for (const auto &c : cases) {
        page.SetTimeWindowIndex(c.window);
        page.SetReviewRadio(c.review);
        EXPECT_EQ(page.ScopeDescription(), QString::fromUtf8(c.description));
        EXPECT_EQ(page.Settings().windowHours, c.hours);
    }
    page.SetScopeRadio(2);
    EXPECT_EQ(page.ScopeDescription(), QStringLiteral("正解率の低い問題を重点的に学習します"));
}

TEST(LogPage, EachScopeShowsOnlyItsControls)
{
    LogPage page;
    // With nothing asked, Counts(10, 0), reset is shown but disabled. With 3 asked it is enabled.
    LogPage::ScopeControls controls = page.ControlsOfScope(Counts(10, 0));
    EXPECT_TRUE(Contains(controls.shown, LogPage::kResetButton));
    EXPECT_TRUE(Contains(controls.hidden, LogPage::kTimeWindowCombo));
    EXPECT_TRUE(Contains(controls.hidden, LogPage::kThresholdCombo));
    EXPECT_FALSE(controls.resetEnabled) << "nothing asked in the pass yet";
    EXPECT_TRUE(page.ControlsOfScope(Counts(10, 3)).resetEnabled);

    page.SetScopeRadio(1);
    controls = page.ControlsOfScope(Counts(10, 3));
    EXPECT_TRUE(Contains(controls.shown, 1250));
    EXPECT_TRUE(Contains(controls.shown, LogPage::kTimeWindowCombo));
    EXPECT_TRUE(Contains(controls.hidden, LogPage::kQuestionCountCombo));
    EXPECT_TRUE(Contains(controls.hidden, LogPage::kThresholdUnitLabel));

    page.SetScopeRadio(2);
    controls = page.ControlsOfScope(Counts(10, 3));
    // The weak scope shows exactly these three ids, in this order, and hides eight.
    EXPECT_EQ(controls.shown, (std::vector<int>{1248, 1197, 1249}));
    EXPECT_EQ(controls.hidden.size(), 8u);
}

TEST(LogPage, ThresholdKeepsDigitsAndPointsUpToHundred)
{
    // Characters other than digits and points are dropped: 5a0 gives 50, -20 gives 20, and the
    // full-width 7 in ７0 goes, leaving 0. Values above 100 are held at 100, and points are kept as
    // typed even when there are several, as in 1.2.3.
    const struct
    {
        const char *typed;
        const char *kept;
    } cases[] = {{"5a0", "50"}, {"150", "100"}, {"100", "100"}, {"100.5", "100"}, {"99.5", "99.5"},
                 {"abc", ""},   {"-20", "20"},   {"７0", "0"},   {"1.2.3", "1.2.3"}};
    LogPage page;
    for (const auto &c : cases) {
        EXPECT_EQ(page.SetThresholdText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(page.Settings().thresholdText, QString::fromUtf8(c.kept));
    }
}

TEST(LogPage, QuestionCountStaysWithinWhatIsLeft)
{
    LogPage page;
    // The toggle goes from 15 to all 40 left and back to 15. With the count at 40 and 60 as the
    // other value, it stays at 40.
    page.SetQuestionCount(15);
    page.ToggleAllQuestions(40, 15);
    EXPECT_EQ(page.GetQuestionCount(), 40);
    page.ToggleAllQuestions(40, 15);
    EXPECT_EQ(page.GetQuestionCount(), 15);
    page.SetQuestionCount(40);
    page.ToggleAllQuestions(40, 60);
    EXPECT_EQ(page.GetQuestionCount(), 40) << "the default never goes beyond what is left";

    page.SetQuestionCount(75);
    // LimitQuestionCount only lowers: 75 becomes 33, and a limit of 50 leaves 33.
    page.LimitQuestionCount(33);
    EXPECT_EQ(page.GetQuestionCount(), 33);
    page.LimitQuestionCount(50);
    EXPECT_EQ(page.GetQuestionCount(), 33);

    // Choices stay below the count left: 60 gives 10, 20, 30 and 50, 200 gives eight, and 9 gives
    // none.
    EXPECT_EQ(LogPage::QuestionCountChoices(60), (std::vector<int>{10, 20, 30, 50}));
    EXPECT_EQ(LogPage::QuestionCountChoices(200).size(), 8u);
    EXPECT_TRUE(LogPage::QuestionCountChoices(9).empty());
}

TEST(LogPage, QuestionRange)
{
    // The range runs from 1 to the remaining count, 50 - 10 = 40, then the usable total. With
    // nothing usable it reads 0 to 0.
    EXPECT_EQ(LogPage::QuestionRangeText(Counts(50, 10)), QStringLiteral("(1～40) 問題数：50"));
    EXPECT_EQ(LogPage::QuestionRangeText(Counts(0, 0)), QStringLiteral("(0～0) 問題数：0"));
}

// The bar under each scope: 101 answered wrongly an hour ago, 102 right two days ago.
class LogPageBarTest : public HistoryDatabase
{
protected:
    void SetUp() override
    {
        HistoryDatabase::SetUp();
        AddQuestions({101, 102, 103, 104});
        AddLog();
        // 101 has 1 right and 3 wrong, so its rate is 1 / 4 = 0.25. 102 has 1 right and no wrong,
        // so its rate is 1.
        AddHistory(101, {.nc1 = 1, .ni1 = 3, .lastStudy = kNow - 3600, .lastMistake = kNow - 3600});
        AddHistory(102, {.nc1 = 1, .lastStudy = kNow - 48 * 3600});
    }

    LogPageBar Bar(const LogPage &page) const
    {
        // Every bar is built from 4 usable, 1 asked and 2 finished passes, with 2 as the further
        // argument and kNow as the time.
        return page.ScopeBar(Counts(4, 1, 2), HistoryChoice(handle, Context()), 2, kNow);
    }
};

TEST_F(LogPageBarTest, BarOfEachScope)
{
    LogPage page;
    LogPageBar bar = Bar(page);
    // Two finished passes make this the third, and the in-order bar counts the 1 asked of 4.
    EXPECT_EQ(bar.title, QStringLiteral("進行状況 [3回目]"));
    EXPECT_EQ(bar.count, 1);
    EXPECT_EQ(bar.total, 4);
    EXPECT_EQ(bar.fill, LogPageBar::Fill::Progress);

    page.SetScopeRadio(1);
    page.SetTimeWindowIndex(1); // 24 hours
    // Within 24 hours only 101 was studied and only 101 was missed, so those count 1. Not studied
    // counts the other 3, 102 to 104.
    const struct
    {
        int review;
        int count;
        LogPageBar::Fill fill;
    } reviews[] = {{0, 1, LogPageBar::Fill::Studied},
                   {1, 1, LogPageBar::Fill::Mistaken},
                   {2, 3, LogPageBar::Fill::NotStudied}};
    for (const auto &r : reviews) {
        page.SetReviewRadio(r.review);
        bar = Bar(page);
        EXPECT_EQ(bar.title, QStringLiteral("該当する問題："));
        EXPECT_EQ(bar.count, r.count) << r.review;
        EXPECT_EQ(bar.fill, r.fill);
    }

    page.SetScopeRadio(2);
    // At 30, only 101's 0.25 falls below, and bar.rate carries the threshold as a fraction, 0.3.
    page.SetThresholdText(QStringLiteral("30"));
    bar = Bar(page);
    EXPECT_EQ(bar.count, 1);
    EXPECT_EQ(bar.total, 4);
    EXPECT_EQ(bar.fill, LogPageBar::Fill::ByRate);
    EXPECT_DOUBLE_EQ(bar.rate, 0.3);
}

} // namespace
