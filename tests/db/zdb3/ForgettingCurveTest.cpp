/*
 * Tests the forgetting curve: the interval that doubles with each level, the retention a rate
 * falls to after some days at a level, and MemoryRate, which loads a question's stored rate and
 * level for one learner, answers Update with a new rate and level, and saves them. The fixture
 * writes memory_rate and question_log rows directly for kQid and kUid and loads MemoryRate at a
 * fixed now, so times and rates can be compared exactly. The cases show the rules: the gain comes
 * from the run's replies, the level rises only when it is due and the rate reaches 80, and the
 * step depends on the mode.
 */
#include "tests/support/ModelDatabase.h"

#include "db/zdb3/ForgettingCurve.h"
#include "db/zdb3/MemoryRate.h"

#include <limits>

using namespace zdb3;

namespace {

constexpr int kQid = 1000000;
constexpr int kUid = 1;
constexpr qint64 kNow = 1700000000;
constexpr qint64 kDay = 86400;
constexpr qint64 kHour = 3600;

// The mid values written to question_log and passed to Update.
enum Mode { kTyping = 0, kChoiceR = 1, kTypingR = 2, kChoice = 3, kSpeedReply = 4, kCard = 5, kDictation = 6 };

class ForgettingCurve : public ModelDatabase
{
protected:
    // A stored state: rate, level and the time each level up to it was reached.
    void StoreState(int rate, int level, const std::vector<qint64> &levelTimes)
    {
        // Ten level times, zero for every level not given; the INSERT writes them after uid, rate
        // and level.
        qint64 t[10] = {};
        for (size_t i = 0; i < levelTimes.size(); ++i)
            t[i] = levelTimes[i];
        Exec(SqlFormatArgs(u"INSERT INTO memory_rate VALUES( %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d )",
                           kQid, kUid, rate, level, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]));
    }

    void Answered(qint64 time, int mid = kTyping)
    {
        Exec(SqlFormatArgs(u"INSERT INTO question_log VALUES( %d, %d, %d, 1, 0, 0, 0, 0, 0, 0, 0, %d, 0, 1.5, '', '' )",
                           kQid, kUid, mid, time));
    }

    MemoryRate Loaded(qint64 now = kNow)
    {
        MemoryRate rate(handle, kQid, kUid, now);
        rate.Load();
        return rate;
    }
};

} // namespace

// The interval is 1 shifted left by the index: index 31 overflows to INT_MIN, and 32 or a negative
// index gives -1.
TEST(LevelInterval, DoublesPerLevelIndex)
{
    EXPECT_EQ(GetLevelInterval(0), 1);
    EXPECT_EQ(GetLevelInterval(1), 2);
    EXPECT_EQ(GetLevelInterval(9), 512);
    EXPECT_EQ(GetLevelInterval(30), 1 << 30);
    EXPECT_EQ(GetLevelInterval(31), std::numeric_limits<int>::min());
    EXPECT_EQ(GetLevelInterval(32), -1);
    EXPECT_EQ(GetLevelInterval(-1), -1);
}

// Worked: at level 1 a rate of 100 falls to 55 after half a day, 40 after one and 25 after three;
// at level 2 a rate of 50 falls to 20 after two days. A negative level gives the same 40 as level
// 1 at one day, and negative days keep the rate as stored.
TEST(Retention, FallsAlongTheCurveOfItsLevel)
{
    const struct {
        int level, rate;
        double days;
        int expected;
    } cases[] = {
        {0, 100, 0, 100}, {1, 100, 1, 40},  {1, 100, 3, 25},   {1, 100, 0.5, 55}, {3, 100, 4, 40},
        {2, 50, 2, 20},   {10, 100, 512, 40}, {5, 80, 16, 32}, {-3, 100, 1, 40},
        // A clock set back must not make a question better known than when answered.
        {1, 70, -2, 70},  {4, 100, -0.5, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcRetention(c.level, c.rate, c.days), c.expected)
            << "level " << c.level << " rate " << c.rate << " days " << c.days;
}

// With no stored row the current rate and the due time are 0; one correct typing reply sets rate
// 100 and jumps from level 0 straight to 2, stamping only level 2's time, and a save and reload
// keep all three.
TEST_F(ForgettingCurve, FirstCorrectTypingClimbsTwoLevelsAtOnce)
{
    MemoryRate rate = Loaded();
    EXPECT_EQ(rate.GetCurrentRate(), 0);
    EXPECT_EQ(rate.GetNextLevelUpTime(), 0);
    ASSERT_TRUE(rate.Update(kTyping, 1, 0));
    EXPECT_EQ(rate.GetRate(), 100);
    EXPECT_EQ(rate.GetLevel(), 2);
    EXPECT_EQ(rate.GetLevelReachedTime(2), kNow);
    EXPECT_EQ(rate.GetLevelReachedTime(1), 0);

    ASSERT_TRUE(rate.Save());
    MemoryRate reloaded = Loaded();
    EXPECT_EQ(reloaded.GetRate(), 100);
    EXPECT_EQ(reloaded.GetLevel(), 2);
    EXPECT_EQ(reloaded.GetLevelReachedTime(2), kNow);
}

// Worked: the gain is 100 when correct replies outnumber incorrect ones (1-0, 3-1), 50 when they
// are equal (0-0, 2-2) and 40 when incorrect ones outnumber them (1-2, 0-1); with no stored row
// the gain is the whole rate.
TEST_F(ForgettingCurve, GainDependsOnTheRunsReplies)
{
    const struct {
        int nc, ni, expected;
    } cases[] = {{1, 0, 100}, {3, 1, 100}, {0, 0, 50}, {2, 2, 50}, {1, 2, 40}, {0, 1, 40}};
    for (const auto &c : cases) {
        MemoryRate rate(handle, kQid, kUid, kNow);
        rate.Update(kChoice, c.nc, c.ni);
        EXPECT_EQ(rate.GetRate(), c.expected) << c.nc << ", " << c.ni;
    }
}

// Worked: the decayed 40 plus the 50 of a 1-1 run gives 90, and because level 3 fell due a day ago
// (reached five days ago, interval four), the level rises to 4, stamped with now, while level 3
// keeps its time.
TEST_F(ForgettingCurve, DecayedRatePlusGainAndLevelUpWhenDue)
{
    // Level 3 reached five days ago (interval 4 days), last answered four days ago.
    StoreState(100, 3, {0, 0, kNow - 5 * kDay});
    Answered(kNow - 4 * kDay);
    MemoryRate rate = Loaded();
    EXPECT_EQ(rate.GetLastStudyTime(), kNow - 4 * kDay);
    EXPECT_EQ(rate.GetCurrentRate(), 40);
    EXPECT_EQ(rate.GetNextLevelUpTime(), kNow - kDay);

    rate.Update(kChoice, 1, 1);
    EXPECT_EQ(rate.GetRate(), 90);
    EXPECT_EQ(rate.GetLevel(), 4);
    EXPECT_EQ(rate.GetLevelReachedTime(4), kNow);
    EXPECT_EQ(rate.GetLevelReachedTime(3), kNow - 5 * kDay);
}

// The level fell due an hour ago but the last answer was two hours ago, so the due time moves to
// three hours after that answer, now plus one hour, and a correct reply now leaves level 3.
TEST_F(ForgettingCurve, RecentAnswerDefersADueLevelUpByThreeHours)
{
    const qint64 reached = kNow - 4 * kDay - kHour; // due one hour ago
    StoreState(100, 3, {0, 0, reached});
    Answered(kNow - 2 * kHour);

    MemoryRate rate = Loaded();
    EXPECT_EQ(rate.GetNextLevelUpTime(), kNow + kHour);
    rate.Update(kTyping, 1, 0);
    EXPECT_EQ(rate.GetLevel(), 3);

    // Before the level is due, the due time stands whatever the last answer.
    MemoryRate early = Loaded(reached + 4 * kDay - kHour);
    EXPECT_EQ(early.GetNextLevelUpTime(), reached + 4 * kDay);
    // Once the grace has passed, the level rises.
    MemoryRate later = Loaded(kNow + kHour);
    later.Update(kTyping, 1, 0);
    EXPECT_EQ(later.GetLevel(), 5);
}

// At level 0 the level time is the first answer, five days ago, but the due time is three hours
// after the latest answer, so a correct reply an hour after it sets rate 100 and keeps level 0.
TEST_F(ForgettingCurve, LevelZeroWaitsThreeHoursAfterTheLastAnswer)
{
    Answered(kNow - 5 * kDay, kCard);
    Answered(kNow - kHour, kTyping);
    MemoryRate rate = Loaded();
    EXPECT_EQ(rate.GetLevelTime(), kNow - 5 * kDay);
    EXPECT_EQ(rate.GetNextLevelUpTime(), kNow + 2 * kHour);
    rate.Update(kTyping, 1, 0);
    EXPECT_EQ(rate.GetRate(), 100);
    EXPECT_EQ(rate.GetLevel(), 0);
}

// The two typing modes climb two levels and choice, reverse choice, card and speed reply one; 10
// is the highest level, and card and dictation make no step from level 5.
TEST_F(ForgettingCurve, StepDependsOnTheStudyMode)
{
    const struct {
        int mode, level, expected;
    } cases[] = {
        {kTyping, 0, 2},    {kTypingR, 9, 10},   {kTyping, 10, 10},  {kChoice, 0, 1},     {kChoiceR, 6, 7},
        {kCard, 4, 5},      {kCard, 5, 5},       {kSpeedReply, 2, 3}, {kDictation, 5, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        Exec(QStringLiteral("DELETE FROM memory_rate"));
        StoreState(0, c.level, {});
        MemoryRate rate = Loaded();
        rate.Update(c.mode, 1, 0);
        EXPECT_EQ(rate.GetLevel(), c.expected);
        EXPECT_EQ(rate.GetRate(), 100);
    }
}

// Worked: the answer is dated now, so the stored 39 has not decayed, and a 0-1 run adds 40, giving
// 79; below 80 the level stays 1 although it fell due long ago.
TEST_F(ForgettingCurve, RateBelow80NeverRaisesTheLevel)
{
    StoreState(39, 1, {kNow - 30 * kDay});
    Answered(kNow);
    MemoryRate rate = Loaded();
    rate.Update(kTyping, 0, 1);
    EXPECT_EQ(rate.GetRate(), 79);
    EXPECT_EQ(rate.GetLevel(), 1);
}

// A last answer dated a day ahead counts as no time passed, so the stored 50 is returned without
// decay.
TEST_F(ForgettingCurve, AnswerDatedAfterNowCountsAsJustAnswered)
{
    StoreState(50, 1, {kNow - 10 * kDay});
    Answered(kNow + kDay);
    EXPECT_EQ(Loaded().GetCurrentRate(), 50);
}

// The time is beyond 32-bit seconds; the last study time must read back whole, the level-1 curve
// gives 40 after one day, and the due time is one day after level 1 was reached.
TEST_F(ForgettingCurve, TimesPast2038StayWhole)
{
    const qint64 later = 4102444800; // 2100-01-01
    StoreState(100, 1, {later - 3 * kDay});
    Answered(later - kDay);
    MemoryRate rate = Loaded(later);
    EXPECT_EQ(rate.GetLastStudyTime(), later - kDay);
    EXPECT_EQ(rate.GetCurrentRate(), 40);
    EXPECT_EQ(rate.GetNextLevelUpTime(), later - 2 * kDay);
}
