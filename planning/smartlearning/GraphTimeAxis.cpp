/*
 * Builds the forgetting-curve graph's time axis in local-time seconds. TimeAxisIntervals chooses
 * the interval count for a period, and BuildTimeAxis fills that count plus one ticks. The longer
 * periods are laid on calendar months; the others are laid on whole days that end just after
 * tonight.
 */
#include "planning/smartlearning/GraphTimeAxis.h"

#include <QDateTime>

namespace {

constexpr qint64 kDay = 86400;
// Fourteen days, so the 1st plus this is the 15th.
constexpr qint64 kHalfMonth = 1209600;

// The 1st of the month months away from the month of time, 0:00 local time.
qint64 MonthStart(qint64 time, int months)
{
    const QDate date = QDateTime::fromSecsSinceEpoch(time).date();
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    return QDateTime(first, QTime(0, 0)).toSecsSinceEpoch();
}

} // namespace

int TimeAxisIntervals(int periodDays)
{
    switch (periodDays) {
    case 5:
    case 10: return 10;
    case 15:
    case 30:
    case 60:
    case 90: return 15;
    // Periods of 365, 730 and 180 days give 12 intervals of one month, two months and half a
    // month.
    default: return 12;
    }
}

std::vector<qint64> BuildTimeAxis(int periodDays, qint64 now)
{
    const int c = TimeAxisIntervals(periodDays);
    std::vector<qint64> ticks(size_t(c + 1));
    const qint64 nextMonth = MonthStart(now, 1);
    auto evenly = [&ticks, c](qint64 first, qint64 last) {
        for (int j = 0; j <= c; ++j)
            ticks[size_t(j)] = first + qint64(j) * (last - first) / c;
    };
    switch (periodDays) {
    case 30: evenly(MonthStart(now, 0), nextMonth); break;
    case 60: evenly(MonthStart(now, -1), nextMonth); break;
    case 90: evenly(MonthStart(now, -2), nextMonth); break;
    case 365:
    case 730: {
        const int step = periodDays == 730 ? 2 : 1;
        ticks[size_t(c)] = nextMonth;
        for (int j = c - 1; j >= 0; --j)
            ticks[size_t(j)] = MonthStart(ticks[size_t(j + 1)], -step);
        break;
    }
    case 180:
        ticks[size_t(c)] = nextMonth;
        // Tick 12 falls on next month's 1st, tick 11 on the 15th of this month and tick 10 on this
        // month's 1st.
        for (int j = c - 1; j >= 0; --j) {
            const qint64 next = ticks[size_t(j + 1)];
            // Odd ticks fall on the 15th, even ones on the 1st.
            ticks[size_t(j)] = j % 2 == 1 ? MonthStart(next, -1) + kHalfMonth : MonthStart(next, 0);
        }
        break;
    default: {
        const QDateTime today = QDateTime::fromSecsSinceEpoch(now);
        // 23:59:59 plus 2 is 0:00:01 of tomorrow. A 10-day period with 10 intervals then puts one
        // tick at that time of each day.
        const qint64 end = QDateTime(today.date(), QTime(23, 59, 59)).toSecsSinceEpoch() + 2;
        const qint64 span = qint64(periodDays) * kDay;
        for (int j = 0; j <= c; ++j)
            ticks[size_t(j)] = end - span + qint64(j) * span / c;
        break;
    }
    }
    return ticks;
}
