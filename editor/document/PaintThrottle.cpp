/*
 * Limits progress paints: Due measures the owner's clock against the last paint, and Rest makes
 * the next report start new work.
 */
#include "editor/document/PaintThrottle.h"

#include <QDeadlineTimer>

PaintThrottle::PaintThrottle(Clock clock, qint64 intervalMs)
    : clock_(clock ? std::move(clock) : Clock(&PaintThrottle::SteadyMilliseconds)), interval_(intervalMs)
{
}

qint64 PaintThrottle::SteadyMilliseconds()
{
    return QDeadlineTimer::current().deadline();
}

bool PaintThrottle::Due()
{
    const qint64 now = clock_();
    // With a 50 ms interval, reports at 0, 30 and 60 ms give false, false, true.
    if (!working_) {
        working_ = true;
        lastPaint_ = now;
        return false;
    }
    if (now - lastPaint_ < interval_)
        return false;
    lastPaint_ = now;
    return true;
}
