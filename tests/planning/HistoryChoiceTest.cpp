/*
 * Tests HistoryChoice's two selections against a scratch history: review questions by time window
 * or by the last run, and low-rate questions under a threshold. The threshold parser is tested as
 * well. The helpers build a fresh HistoryChoice for mode kMid and return the chosen ids, with the
 * boolean result through an optional pointer. In the cases shown, that result is false exactly
 * when nothing could be chosen, and true when a threshold simply matched nothing.
 */
#include "tests/support/HistoryDatabase.h"
#include "planning/historychoice/HistoryChoice.h"

#include <algorithm>

namespace {

using Qids = std::vector<int>;

constexpr qint64 kNow = 1700000000;
constexpr qint64 kHour = 3600;

class HistoryChoiceTest : public HistoryDatabase
{
protected:
    HistoryChoice Choice(int mid = kMid) const { return HistoryChoice(handle, Context(mid)); }

    // kNow is passed in, so every window is measured from the same fixed instant.
    Qids Review(ReviewKind kind, int hours, bool *result = nullptr)
    {
        Qids out;
        const bool ok = Choice().SelectReviewQuestions(out, kind, hours, kNow);
        if (result)
            *result = ok;
        return out;
    }

    Qids Weak(const QString &threshold, int correctRateMode, bool *result = nullptr)
    {
        Qids out;
        const bool ok = Choice().SelectLowRateQuestions(out, threshold, correctRateMode);
        if (result)
            *result = ok;
        return out;
    }
};

// 101 studied an hour ago and wrong then; 102 studied two days ago, wrong three days ago;
// 103 never studied; 104 studied an hour ago in another mode only.
class ReviewTest : public HistoryChoiceTest
{
protected:
    void SetUp() override
    {
        HistoryChoiceTest::SetUp();
        AddQuestions({101, 102, 103, 104});
        AddLog();
        AddHistory(101, {.nc1 = 1, .ni1 = 1, .lastStudy = kNow - kHour, .lastMistake = kNow - kHour});
        AddHistory(102, {.nc1 = 2, .ni1 = 1, .lastStudy = kNow - 48 * kHour, .lastMistake = kNow - 72 * kHour});
        // The third argument puts this history in mode 3, which the kMid queries should not see.
        AddHistory(104, {.nc1 = 1, .lastStudy = kNow - kHour}, 3);
    }
};

// 102's mistake lies exactly 72 hours back, so the window is strict and only 96 hours takes it.
// Within 24 hours, 102 (studied 48 hours ago) and 104 (studied only in mode 3) both count as not
// studied. Within 720 hours, only 102 drops out.
TEST_F(ReviewTest, TimeWindows)
{
    const struct
    {
        ReviewKind kind;
        int hours;
        Qids expected;
    } cases[] = {
        {ReviewKind::Studied, 24, {101}},
        {ReviewKind::Studied, 72, {101, 102}},
        {ReviewKind::Mistaken, 24, {101}},
        {ReviewKind::Mistaken, 72, {101}}, // exactly 72 hours ago is not within them
        {ReviewKind::Mistaken, 96, {101, 102}},
        {ReviewKind::NotStudied, 24, {102, 103, 104}},
        {ReviewKind::NotStudied, 720, {103, 104}},
    };
    for (const auto &c : cases) {
        bool result = false;
        Qids chosen = Review(c.kind, c.hours, &result);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, c.expected) << int(c.kind) << " within " << c.hours;
        EXPECT_TRUE(result);
    }
    bool result = true;
    // ReviewKind::None chooses nothing and reports false.
    EXPECT_EQ(Review(ReviewKind::None, 24, &result), Qids{});
    EXPECT_FALSE(result);
}

// Zero hours means the latest run, did 2, chosen by its times rather than the order the runs were
// added. Its replies with wrong counts pick 102 for Mistaken. NotStudied takes the set's other
// questions that have an answer, so 105 is left out.
TEST_F(ReviewTest, LastRun)
{
    AddQuestion(105, QStringLiteral("no answer"), QString());
    AddRun(1, kNow - 9000, kNow - 8000, {{101, 1, 0}, {103, 0, 1}});
    AddRun(2, kNow - 5000, kNow - 4000, {{102, 0, 2}, {104, 1, 0}}); // the latest
    AddRun(3, kNow - 7000, kNow - 6000, {{101, 0, 1}});

    bool result = false;
    EXPECT_EQ(Review(ReviewKind::Studied, 0, &result), (Qids{102, 104}));
    EXPECT_TRUE(result);
    EXPECT_EQ(Review(ReviewKind::Mistaken, 0, &result), Qids{102});
    EXPECT_TRUE(result);
    EXPECT_EQ(Review(ReviewKind::NotStudied, 0, &result), (Qids{101, 103})) << "questions with an answer only";
    EXPECT_TRUE(result);
}

// The last run has only a correct reply, so Mistaken finds nothing and reports false.
TEST_F(ReviewTest, LastRunWithoutMistakesChoosesNothing)
{
    AddRun(1, kNow - 5000, kNow - 4000, {{101, 1, 0}});
    bool result = true;
    EXPECT_EQ(Review(ReviewKind::Mistaken, 0, &result), Qids{});
    EXPECT_FALSE(result);
}

TEST_F(HistoryChoiceTest, NothingIsReviewedOrWeakWithoutHistory)
{
    AddQuestions({101, 102});
    bool result = true;
    EXPECT_EQ(Review(ReviewKind::NotStudied, 24, &result), Qids{}) << "never studied in this mode";
    EXPECT_FALSE(result);
    EXPECT_EQ(Weak(QStringLiteral("100"), 2, &result), Qids{});
    EXPECT_FALSE(result);

    AddLog();
    EXPECT_EQ(Review(ReviewKind::Studied, 0, &result), Qids{}) << "a log without runs";
    EXPECT_FALSE(result);
}

// Ratios, first replies only / with re-replies:
//   101 1 of 4 = 0.25 / 3 of 7 = 0.43;  102 2 of 3 = 0.667 / 2 of 5 = 0.4;
//   103 3 of 3 = 1.0 / 3 of 4 = 0.75;  104 corrected to 1 of 2 = 0.5 / 0.5;
//   105 never answered;  106 in another set.
class WeakTest : public HistoryChoiceTest
{
protected:
    void SetUp() override
    {
        HistoryChoiceTest::SetUp();
        AddQuestions({101, 102, 103, 104, 105});
        AddQuestion(modelrows::Question(106, QStringLiteral("x"), QStringLiteral("y")));
        AddLog();
        AddHistory(101, {.nc1 = 1, .ni1 = 3, .nc2 = 2, .ni2 = 1});
        AddHistory(102, {.nc1 = 2, .ni1 = 1, .ni2 = 2});
        AddHistory(103, {.nc1 = 3, .ni2 = 1});
        AddHistory(104, {.nc1 = 2, .ni1 = 0, .nc1pm = -1, .ni1pm = 1});
        AddHistory(105, {});
        AddHistory(106, {.ni1 = 5});
    }
};

// Mode 0 counts first replies only and mode 2 adds re-replies; the order is rate ascending. "25"
// still takes 101 at exactly 0.25, so the bound is inclusive, and "24.9" then matches nothing yet
// still succeeds. 105 never answered and 106 from another set never appear, even at "100".
TEST_F(WeakTest, ThresholdsWeakestFirst)
{
    const struct
    {
        const char *threshold;
        int mode;
        Qids expected;
    } cases[] = {
        {"50", 0, {101, 104}},
        {"50", 2, {102, 101, 104}},
        {"70", 0, {101, 104, 102}}, // 2 of 3 is a fraction, not 0
        {"90", 2, {102, 101, 104, 103}},
        {"100", 0, {101, 104, 102, 103}}, // every question with a reply
        {"25", 0, {101}},
        {"24.9", 0, {}},
        {"5a0", 0, {}}, // read as 5
    };
    for (const auto &c : cases) {
        bool result = false;
        const Qids chosen = Weak(QString::fromUtf8(c.threshold), c.mode, &result);
        EXPECT_EQ(chosen, c.expected) << c.threshold << " mode " << c.mode;
        EXPECT_TRUE(result);
    }
}

// Each of these texts parses to zero, so nothing is chosen and the result is false.
TEST_F(WeakTest, ZeroOrEmptyThresholdChoosesNothing)
{
    for (const char *threshold : {"0", "", "0.0", "abc"}) {
        bool result = true;
        EXPECT_EQ(Weak(QString::fromUtf8(threshold), 2, &result), Qids{}) << threshold;
        EXPECT_FALSE(result) << threshold;
    }
}

// Only the leading number counts: text after it is ignored, a leading letter or empty text gives
// 0, and a leading space is skipped.
TEST(HistoryChoiceThreshold, ReadsTheLeadingNumber)
{
    const struct
    {
        const char *text;
        double value;
    } cases[] = {{"50", 50}, {"12.5", 12.5}, {" 7", 7}, {"5.5.5", 5.5}, {".5", 0.5}, {"80%", 80}, {"x80", 0}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(HistoryChoice::ParseThreshold(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace
