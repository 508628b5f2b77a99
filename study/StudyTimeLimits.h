#pragma once

#include "db/StudyMode.h"

#include <QtGlobal>

class StudyClockPort;
class StudyTimerPort;
struct StudyEngineOptions;

// The time limits of a question and the bar that shows how much of a limit has passed
// (0..kBarRange). The mode decides which limits its options set: the time to start typing,
// the time to answer, and in the four-choice modes the time before the choices show. A
// running limit is a timer ticking every few milliseconds on the window; each tick measures
// the time since the question was shown on the run's clock.
class StudyTimeLimits
{
public:
    // Timer ids of the window's timers.
    static constexpr int kReplyStartLimitTimer = 6; // the time to start typing
    static constexpr int kReplyLimitTimer = 7;      // the time to answer
    static constexpr int kLimitBarResetTimer = 8;   // hides the limit bar after a limit stopped
    static constexpr int kShowLimitTimer = 9;       // the time before the choices show

    static constexpr int kBarRange = 1000;

    // What a tick of one of the limit timers leads to.
    enum class Tick
    {
        Nothing,
        RanOut,     // the time to start typing or to answer has run out: the answer is taken as it stands
        ChoicesDue, // the choices are to be shown
    };

    StudyTimeLimits(StudyMode::Limits limits, const StudyEngineOptions &options, StudyTimerPort &timers,
                    StudyClockPort &clock);

    static bool IsLimitTimer(int id);

    // The question's choices wait hidden until their delay has passed.
    bool DelaysChoices() const { return useShowLimit_; }

    // A question is shown: its limits start.
    void StartForQuestion();
    Tick OnTimer(int id);
    // The question is answered, or the learner stops the limits: the time to answer and to
    // start typing (and, when asked, the delay of the choices) stop, and the bar hides soon.
    void Stop(bool withShowLimit);
    // The question is left: its limits stop without a trace.
    void StopRunning();
    // The run is over: nothing of the limits is pending.
    void StopBarReset();
    // A key of typing was pressed: the time to start typing no longer runs.
    void TypingBegan();
    // The hints were shown: the time to start typing begins anew.
    void HintShown();
    // The time from fromTick to toTick does not count against the running limits (the part
    // after they began).
    void LeaveOut(qint64 fromTick, qint64 toTick);

    void ResetBar(bool visible);
    void HideBar() { barVisible_ = false; }
    bool BarVisible() const { return barVisible_; }
    int BarPosition() const { return barPosition_; }

private:
    void Start(int timer);
    Tick AnswerLimitTick(int timer, int limitMsec);
    Tick ShowLimitTick();

    StudyTimerPort &timers_;
    StudyClockPort &clock_;

    bool useReplyStartLimit_ = false;
    bool useReplyLimit_ = false;
    bool useShowLimit_ = false;
    int replyStartLimitMsec_ = 0;
    int replyLimitMsec_ = 0;
    int showLimitMsec_ = 0;

    // When the running limits began; the time to start typing also begins anew with the hints.
    qint64 startTick_ = 0;
    bool replyStartLimitRunning_ = false;
    bool barVisible_ = false;
    int barPosition_ = 0;
};
