/*
 * Picks which time limits a question has, and how long each is, from the mode's limit kind and the
 * options, and runs them on the window's timers. All running limits share one start tick. Each
 * tick re-reads the run's clock against it, moves the bar, and stops the timer and reports once
 * its limit has passed. Stop and TypingBegan schedule the bar-reset timer, which hides the bar a
 * little later. HintShown and LeaveOut move the start tick so that some time does not count.
 */
#include "study/StudyTimeLimits.h"

#include "study/StudyClockPort.h"
#include "study/StudyEngineOptions.h"
#include "study/StudyTimerPort.h"

#include <algorithm>

namespace {

// Each tick measures elapsed time on the clock rather than counting ticks, so late ticks do not
// lengthen a limit.
constexpr int kTickMsec = 5;
constexpr int kBarResetMsec = 500;

} // namespace

StudyTimeLimits::StudyTimeLimits(StudyMode::Limits limits, const StudyEngineOptions &options,
                                 StudyTimerPort &timers, StudyClockPort &clock)
    : timers_(timers), clock_(clock)
{
    using StudyMode::Limits;
    useReplyStartLimit_ = limits == Limits::StartTypingJe && options.useReplyStartLimitJe;
    replyStartLimitMsec_ = options.replyStartLimitCountJe;
    // The four-choice kinds set both the choice delay and the answer limit from their own options,
    // and AnswerEj sets only the answer limit; the other kinds add nothing, so those limits stay
    // off.
    switch (limits) {
    case Limits::AnswerEj:
        useReplyLimit_ = options.useReplyLimitEj;
        replyLimitMsec_ = options.replyLimitEj;
        break;
    case Limits::ChoicesEj4:
        useShowLimit_ = options.useShowLimitEj4;
        showLimitMsec_ = options.showLimitEj4;
        useReplyLimit_ = options.useReplyLimitEj4;
        replyLimitMsec_ = options.replyLimitEj4;
        break;
    case Limits::ChoicesJe4:
        useShowLimit_ = options.useShowLimitJe4;
        showLimitMsec_ = options.showLimitJe4;
        useReplyLimit_ = options.useReplyLimitJe4;
        replyLimitMsec_ = options.replyLimitJe4;
        break;
    case Limits::StartTypingJe:
    case Limits::None:
        break;
    }
}

bool StudyTimeLimits::IsLimitTimer(int id)
{
    return id == kReplyStartLimitTimer || id == kReplyLimitTimer || id == kLimitBarResetTimer || id == kShowLimitTimer;
}

// Enabled limits start one after another, and each Start resets the shared start tick, so they all
// measure from the same moment.
void StudyTimeLimits::StartForQuestion()
{
    if (useReplyStartLimit_)
        Start(kReplyStartLimitTimer);
    if (useShowLimit_)
        Start(kShowLimitTimer);
    if (useReplyLimit_)
        Start(kReplyLimitTimer);
}

void StudyTimeLimits::Start(int timer)
{
    startTick_ = clock_.TickMsec();
    if (timer != kShowLimitTimer)
        timers_.Stop(kLimitBarResetTimer);
    if (timer == kReplyStartLimitTimer)
        replyStartLimitRunning_ = true;
    barVisible_ = true;
    barPosition_ = 0;
    timers_.Start(timer, kTickMsec);
}

// The bar-reset timer repeats like any other, so its first tick stops it; it then acts only once,
// hiding the bar.
StudyTimeLimits::Tick StudyTimeLimits::OnTimer(int id)
{
    switch (id) {
    case kReplyStartLimitTimer:
        return AnswerLimitTick(id, replyStartLimitMsec_);
    case kReplyLimitTimer:
        return AnswerLimitTick(id, replyLimitMsec_);
    case kShowLimitTimer:
        return ShowLimitTick();
    case kLimitBarResetTimer:
        timers_.Stop(id);
        ResetBar(false);
        return Tick::Nothing;
    default:
        return Tick::Nothing;
    }
}

// The bar fills in proportion to the time passed: a limit of 4000 ms with 1000 ms elapsed gives
// 1000 * 1000 / 4000 = 250. A negative elapsed time counts as 0, and a passed limit shows the full
// 1000.
StudyTimeLimits::Tick StudyTimeLimits::AnswerLimitTick(int timer, int limitMsec)
{
    const qint64 elapsed = clock_.TickMsec() - startTick_;
    // A limit of no time has run out at once (and is never divided by).
    const bool passed = limitMsec <= 0 || elapsed >= limitMsec;
    barPosition_ = passed ? kBarRange : int(std::max<qint64>(0, elapsed) * kBarRange / limitMsec);
    if (!passed)
        return Tick::Nothing;
    timers_.Stop(timer);
    if (timer == kReplyStartLimitTimer)
        replyStartLimitRunning_ = false;
    barVisible_ = false;
    return Tick::RanOut;
}

// The choice delay moves no bar; a delay of 0 or less is due on the first tick.
StudyTimeLimits::Tick StudyTimeLimits::ShowLimitTick()
{
    if (clock_.TickMsec() - startTick_ < showLimitMsec_)
        return Tick::Nothing;
    timers_.Stop(kShowLimitTimer);
    return Tick::ChoicesDue;
}

void StudyTimeLimits::Stop(bool withShowLimit)
{
    if (withShowLimit)
        timers_.Stop(kShowLimitTimer);
    timers_.Stop(kReplyLimitTimer);
    timers_.Stop(kReplyStartLimitTimer);
    replyStartLimitRunning_ = false;
    timers_.Start(kLimitBarResetTimer, kBarResetMsec);
}

// Unlike Stop, it schedules no bar reset and leaves a pending one running.
void StudyTimeLimits::StopRunning()
{
    for (int timer : {kReplyStartLimitTimer, kReplyLimitTimer, kShowLimitTimer})
        timers_.Stop(timer);
    replyStartLimitRunning_ = false;
}

void StudyTimeLimits::StopBarReset()
{
    timers_.Stop(kLimitBarResetTimer);
}

void StudyTimeLimits::TypingBegan()
{
    if (!replyStartLimitRunning_)
        return;
    timers_.Stop(kReplyStartLimitTimer);
    timers_.Start(kLimitBarResetTimer, kBarResetMsec);
    replyStartLimitRunning_ = false;
}

void StudyTimeLimits::HintShown()
{
    if (replyStartLimitRunning_)
        startTick_ = clock_.TickMsec();
}

void StudyTimeLimits::LeaveOut(qint64 fromTick, qint64 toTick)
{
    startTick_ += std::max<qint64>(0, toTick - std::max(fromTick, startTick_));
}

void StudyTimeLimits::ResetBar(bool visible)
{
    barPosition_ = 0;
    barVisible_ = visible;
}
