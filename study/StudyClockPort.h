#pragma once

#include <QtGlobal>

// Where a study run reads the time. Tests give a clock they move by hand.
class StudyClockPort
{
public:
    virtual ~StudyClockPort() = default;
    // Milliseconds of a steady clock: answer times and time limits are measured on it.
    virtual qint64 TickMsec() = 0;
    // Seconds since 1970: the times kept in the run's records.
    virtual qint64 NowSec() = 0;
};
