#pragma once

#include <QtGlobal>
#include <functional>

// Decides when long work on the UI thread may paint how far it has come. The work reports
// far more often than anyone can read (a set's load every 1000 database steps), and a paint
// at every report would cost more than the work; so a paint is due only once the interval
// has passed since the last one, by the time on the owner's clock (milliseconds that never
// go back). The first report of a piece of work starts the count, so work that ends within
// one interval paints nothing of its own: the event loop shows its last report afterwards.
class PaintThrottle
{
public:
    using Clock = std::function<qint64()>;
    static constexpr qint64 kIntervalMs = 50;

    // Without a clock the throttle uses the system's monotonic one.
    explicit PaintThrottle(Clock clock = {}, qint64 intervalMs = kIntervalMs);

    // True when the report made now should be painted at once.
    bool Due();
    // The event loop ran and painted what was reported: the next report begins new work.
    void Rest() { working_ = false; }

    static qint64 SteadyMilliseconds();

private:
    Clock clock_;
    qint64 interval_;
    bool working_ = false;
    qint64 lastPaint_ = 0; // or the start of the work, before its first paint
};
