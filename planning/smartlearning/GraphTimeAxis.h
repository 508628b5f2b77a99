#pragma once

#include <QtGlobal>
#include <vector>

// The time axis of the smart-learning graphs for a display period of periodDays ending
// now: the ticks in seconds since 1970, ascending, at least two. Month periods tick at the
// starts of months (local time), the half year also at the 15th, shorter periods evenly up
// to the end of today.
std::vector<qint64> BuildTimeAxis(int periodDays, qint64 now);

// How many intervals the axis of the period has.
int TimeAxisIntervals(int periodDays);
