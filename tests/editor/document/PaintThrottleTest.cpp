#include "editor/document/PaintThrottle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The reports of one piece of work at the given times (milliseconds), and which were due.
std::vector<qint64> DueTimes(PaintThrottle &throttle, qint64 &now, const std::vector<qint64> &times)
{
    std::vector<qint64> due;
    for (qint64 t : times) {
        now = t;
        if (throttle.Due())
            due.push_back(t);
    }
    return due;
}

TEST(PaintThrottle, PaintsLongWorkOncePerIntervalAndShortWorkNever)
{
    struct Case
    {
        const char *what;
        std::vector<qint64> reports;
        std::vector<qint64> due;
    };
    std::vector<qint64> everyMillisecond;
    for (qint64 t = 1000; t <= 1230; ++t)
        everyMillisecond.push_back(t);
    const Case cases[] = {
        {"reports every millisecond", everyMillisecond, {1050, 1100, 1150, 1200}},
        {"work shorter than the interval", {1000, 1010, 1049}, {}},
        {"slow reports are each painted", {1000, 1070, 1140, 1150, 1190}, {1070, 1140, 1190}},
        {"a stalled step", {1000, 1001, 1400, 1401, 1450}, {1400, 1450}},
    };
    for (const Case &c : cases) {
        qint64 now = 0;
        PaintThrottle throttle([&now] { return now; }, 50);
        EXPECT_EQ(DueTimes(throttle, now, c.reports), c.due) << c.what;
    }
}

TEST(PaintThrottle, AfterTheEventLoopRanTheNextWorkWaitsAFullIntervalAgain)
{
    qint64 now = 0;
    PaintThrottle throttle([&now] { return now; }, 50);
    EXPECT_EQ(DueTimes(throttle, now, {0, 30, 60}), std::vector<qint64>{60});
    throttle.Rest();
    // Long after the last paint, but the first report of new work is not painted at once.
    EXPECT_EQ(DueTimes(throttle, now, {5000, 5040, 5050, 5060, 5100}), (std::vector<qint64>{5050, 5100}));
}

} // namespace
