#pragma once

// The study window's timers, known by id. A started timer fires every period until it is
// stopped; each time, the window calls StudyEngine::OnTimer with its id. Starting a
// running timer starts it anew with the new period.
class StudyTimerPort
{
public:
    virtual ~StudyTimerPort() = default;
    virtual void Start(int id, int msec) = 0;
    virtual void Stop(int id) = 0;
};
