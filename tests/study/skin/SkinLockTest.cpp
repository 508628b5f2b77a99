#include "study/skin/SkinLock.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(SkinLock, NestsOnOneThreadAndKeepsOtherThreadsOut)
{
    SkinLock outer;
    {
        SkinLock inner; // a window opened from the study dialog repaints it
    }
    bool otherGotIt = true;
    std::thread other([&] {
        otherGotIt = SkinLock::Mutex().tryLock();
        if (otherGotIt)
            SkinLock::Mutex().unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt);
}

} // namespace
