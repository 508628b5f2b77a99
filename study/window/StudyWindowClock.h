#pragma once

#include "study/StudyClockPort.h"

#include <QElapsedTimer>

// The time of a run shown in a window: a steady clock for answer times and limits, the
// system clock for the records.
class StudyWindowClock : public StudyClockPort
{
public:
    StudyWindowClock() { steady_.start(); }

    qint64 TickMsec() override { return steady_.elapsed(); }
    qint64 NowSec() override;

private:
    QElapsedTimer steady_;
};
