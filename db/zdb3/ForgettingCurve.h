#pragma once

#include <QtGlobal>

namespace zdb3 {

// Memory levels run from 0 to 10, memory rates from 0 to 100.
inline constexpr int kMaxMemoryLevel = 10;
inline constexpr int kMaxMemoryRate = 100;
// A rate that reaches this after an answer lets the level rise once its time has come.
inline constexpr int kLevelUpRate = 80;
inline constexpr qint64 kSecondsPerDay = 86400;

// Days of the time scale of level index i: 2 to the power i for 0 to 30; index 31 gives
// the 32-bit bit pattern of 2 to the power 31 (a negative number); any other index -1.
// The interval of level L is that of index L - 1 (levels 0 and 1 both use 1 day).
int GetLevelInterval(int i);

// How much of rate is retained after days at level: the rate at 0 days, 40 % after one
// interval, 25 % after three, falling towards a fifth. Days before the last answer (a clock
// set back) count as 0.
int CalcRetention(int level, int rate, double days);

} // namespace zdb3
