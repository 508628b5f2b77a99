#include "editor/document/ProgressPace.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressPace, TheWindowIsDueOnlyOnceTheWorkHasLastedTheDelay)
{
    struct Case
    {
        qint64 elapsed;
        bool due;
    };
    const Case cases[] = {{0, false}, {299, false}, {300, true}, {5000, true}};
    for (const Case &c : cases) {
        qint64 now = 1000;
        ProgressPace pace([&now] { return now; });
        now += c.elapsed;
        EXPECT_EQ(pace.OpenDue(), c.due) << c.elapsed;
    }
}

// The throttle counts from the first report after the window came up, not from the start of
// the work: a window just up is not painted again at once.
TEST(ProgressPace, UpdatesOfAnOpenWindowFollowThePaintInterval)
{
    qint64 now = 0;
    ProgressPace pace([&now] { return now; });
    now = 2000;
    ASSERT_TRUE(pace.OpenDue());
    EXPECT_FALSE(pace.UpdateDue());
    now += PaintThrottle::kIntervalMs - 1;
    EXPECT_FALSE(pace.UpdateDue());
    now += 1;
    EXPECT_TRUE(pace.UpdateDue());
}

} // namespace
