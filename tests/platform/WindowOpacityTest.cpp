/*
 * Checks OpacityAlpha: percent times 255 over 100, rounded down, so 99 gives 252 and 1 gives 2,
 * while 0 means fully opaque, 255.
 */
#include "platform/WindowOpacity.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowOpacityTest, AlphaIsThePercentageOf255RoundedDown)
{
    const std::pair<int, int> cases[] = {{50, 127}, {100, 255}, {1, 2}, {99, 252}, {0, 255}};
    for (const auto &[percent, alpha] : cases)
        EXPECT_EQ(OpacityAlpha(percent), alpha) << percent;
}

} // namespace
