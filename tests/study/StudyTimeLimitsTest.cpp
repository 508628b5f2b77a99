/*
 * Checks StudyTimeLimits for every mode against FakeTimers and a FakeClock. It checks which timers
 * StartForQuestion starts, when OnTimer reports a limit as run out or the choices as due, and how
 * hints, typing and stops restart or cancel timers. Time moves only when a test calls
 * clock.Advance, and a timer fires only when a test calls OnTimer with its id, so every check is
 * exact to the millisecond.
 */
#include "StudyEngineFakes.h"

#include "study/StudyTimeLimits.h"

#include <set>

// The time limits of a question on a clock and timers moved by hand.

namespace {

using Tick = StudyTimeLimits::Tick;
constexpr int kStart = StudyTimeLimits::kReplyStartLimitTimer;
constexpr int kReply = StudyTimeLimits::kReplyLimitTimer;
constexpr int kBarReset = StudyTimeLimits::kLimitBarResetTimer;
constexpr int kShow = StudyTimeLimits::kShowLimitTimer;

// Every limit on, each with a time of its own, so that a mode reading another mode's
// option shows.
StudyEngineOptions DistinctLimits()
{
    // Each limit gets a different time, so a mode that reads the wrong option starts a timer with
    // an unexpected length.
    StudyEngineOptions options;
    options.replyStartLimitCountJe = 1000;
    options.replyLimitEj = 2000;
    options.showLimitEj4 = 300;
    options.replyLimitEj4 = 4000;
    options.showLimitJe4 = 500;
    options.replyLimitJe4 = 6000;
    return options;
}

// Keeps only the ids of the running timers and drops their intervals.
std::set<int> Running(const FakeTimers &timers)
{
    std::set<int> ids;
    for (const auto &[id, msec] : timers.running)
        ids.insert(id);
    return ids;
}

struct ModeLimits
{
    int mode;
    std::set<int> started;
    bool delaysChoices;
    int replyStartMsec; // 0: not limited
    int replyMsec;
    int showMsec;
};

// Modes 1 and 3 take their show and reply times from two different option pairs, 300/4000 and
// 500/6000. delaysChoices is true exactly for the modes that start kShow, and modes 5 and 6 start
// no timer.
const ModeLimits kModeLimits[] = {
    {0, {kStart}, false, 1000, 0, 0},        {1, {kShow, kReply}, true, 0, 4000, 300},
    {2, {kReply}, false, 0, 2000, 0},        {3, {kShow, kReply}, true, 0, 6000, 500},
    {4, {kStart}, false, 1000, 0, 0},        {5, {}, false, 0, 0, 0},
    {6, {}, false, 0, 0, 0},
};

TEST(StudyTimeLimits, EachModeStartsItsOwnLimits)
{
    for (const ModeLimits &m : kModeLimits) {
        SCOPED_TRACE(m.mode);
        FakeTimers timers;
        FakeClock clock;
        StudyTimeLimits limits(StudyMode::Of(m.mode).limits, DistinctLimits(), timers, clock);
        EXPECT_EQ(limits.DelaysChoices(), m.delaysChoices);
        limits.StartForQuestion();
        EXPECT_EQ(Running(timers), m.started);
        EXPECT_EQ(limits.BarVisible(), !m.started.empty());

        // Switched off, the same limits start nothing.
        StudyEngineOptions off;
        // Every use flag is cleared, and all other options keep their defaults.
        off.useReplyStartLimitJe = off.useReplyLimitEj = off.useShowLimitEj4 = false;
        off.useReplyLimitEj4 = off.useShowLimitJe4 = off.useReplyLimitJe4 = false;
        FakeTimers none;
        StudyTimeLimits unlimited(StudyMode::Of(m.mode).limits, off, none, clock);
        unlimited.StartForQuestion();
        EXPECT_TRUE(none.running.empty());
        EXPECT_FALSE(unlimited.DelaysChoices());
    }
}

TEST(StudyTimeLimits, ALimitRunsOutAtItsOwnTime)
{
    for (const ModeLimits &m : kModeLimits) {
        SCOPED_TRACE(m.mode);
        // Pairs each timer with the time the mode expects. A time of 0 means the mode does not
        // limit it, so that timer is skipped.
        const std::pair<int, int> limited[] = {{kStart, m.replyStartMsec}, {kReply, m.replyMsec}, {kShow, m.showMsec}};
        for (const auto &[timer, msec] : limited) {
            if (msec == 0)
                continue;
            SCOPED_TRACE(timer);
            FakeTimers timers;
            FakeClock clock;
            StudyTimeLimits limits(StudyMode::Of(m.mode).limits, DistinctLimits(), timers, clock);
            limits.StartForQuestion();
            // The show timer reports ChoicesDue; the start and reply limits report RanOut.
            const Tick due = timer == kShow ? Tick::ChoicesDue : Tick::RanOut;

            // At half the time the bar stands at half its range; for mode 2 that is 1000 of 2000
            // ms.
            clock.Advance(msec / 2);
            EXPECT_EQ(limits.OnTimer(timer), Tick::Nothing);
            if (timer != kShow) {
                EXPECT_EQ(limits.BarPosition(), StudyTimeLimits::kBarRange / 2);
            }
            // One millisecond short of the limit it is still Nothing and the timer keeps running.
            // The last millisecond then yields due and stops the timer.
            clock.Advance(msec - msec / 2 - 1);
            EXPECT_EQ(limits.OnTimer(timer), Tick::Nothing);
            EXPECT_TRUE(timers.IsRunning(timer));
            clock.Advance(1);
            EXPECT_EQ(limits.OnTimer(timer), due);
            EXPECT_FALSE(timers.IsRunning(timer));
            if (timer != kShow) {
                EXPECT_FALSE(limits.BarVisible());
            }
        }
    }
}

TEST(StudyTimeLimits, TypingHintsAndAnswersStopOrRestartTheLimits)
{
    FakeTimers timers;
    FakeClock clock;
    StudyTimeLimits typing(StudyMode::Of(StudyMode::kTypeEnglish).limits, DistinctLimits(), timers, clock);
    typing.StartForQuestion();
    clock.Advance(800);
    // After 800 of the 1000 ms start limit, the hint starts the limit again, so 1600 ms after the
    // question it has not run out.
    typing.HintShown();
    clock.Advance(800);
    EXPECT_EQ(typing.OnTimer(kStart), Tick::Nothing) << "the hints gave the time to start typing anew";
    // Typing stops the start limit and leaves only the 500 ms bar reset.
    typing.TypingBegan();
    EXPECT_EQ(Running(timers), (std::set<int>{kBarReset}));
    EXPECT_EQ(timers.running.at(kBarReset), 500);
    EXPECT_EQ(typing.OnTimer(kBarReset), Tick::Nothing);
    EXPECT_FALSE(typing.BarVisible());
    EXPECT_TRUE(timers.running.empty());
    clock.Advance(800);
    typing.HintShown();
    typing.TypingBegan();
    EXPECT_TRUE(timers.running.empty()) << "typing once the limit has stopped changes nothing";

    FakeTimers choiceTimers;
    StudyTimeLimits choices(StudyMode::Of(StudyMode::kChooseEnglish).limits, DistinctLimits(), choiceTimers, clock);
    choices.StartForQuestion();
    // Stop(false) stops the reply limit but keeps the show timer. Stop(true) stops the show timer
    // too.
    choices.Stop(false);
    EXPECT_EQ(Running(choiceTimers), (std::set<int>{kShow, kBarReset})) << "the choices still show in time";
    choices.Stop(true);
    EXPECT_EQ(Running(choiceTimers), (std::set<int>{kBarReset}));
    EXPECT_TRUE(choices.BarVisible()) << "the bar hides when its reset fires";

    choices.StartForQuestion();
    // Starting the next question cancels the pending bar reset and starts that mode's show and
    // reply timers.
    EXPECT_EQ(Running(choiceTimers), (std::set<int>{kShow, kReply})) << "a started limit cancels the bar's reset";
    choices.StopRunning();
    EXPECT_TRUE(choiceTimers.running.empty());
}

} // namespace
