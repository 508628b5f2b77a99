/*
 * Maps a level index to a doubling span of days, and scales a stored rate by how many such spans
 * have passed since the last answer.
 */
#include "db/zdb3/ForgettingCurve.h"

#include <limits>

namespace zdb3 {

int GetLevelInterval(int i)
{
    if (i >= 0 && i <= 30)
        return 1 << i;
    if (i == 31)
        return std::numeric_limits<int>::min();
    return -1;
}

int CalcRetention(int level, int rate, double days)
{
    const double interval = GetLevelInterval(level <= 0 ? 0 : level - 1);
    const double c = qMax(days, 0.0) / interval + 1.0;
    return int((0.8 / (c * c) + 0.2) * rate);
}

} // namespace zdb3
