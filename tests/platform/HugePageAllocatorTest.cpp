#include "platform/HugePageAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

TEST(HugePageAllocator, AVectorKeepsItsElementsAsItGrowsFromTheHeapIntoHugePages)
{
    std::vector<int, HugePageAllocator<int>> numbers;
    for (int i = 0; i < 3'000'000; ++i) // from a few bytes on the heap to 12 MiB mapped
        numbers.push_back(i);
    std::vector<int> expected(numbers.size());
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), expected.begin()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(numbers.data()) % (uintptr_t(2) << 20), 0u) << "a huge page's start";

    numbers.resize(10);
    numbers.shrink_to_fit(); // back to the heap
    EXPECT_EQ(numbers.back(), 9);
}

TEST(HugePageAllocator, AdviceOnAnyoneElsesBufferLeavesItsContents)
{
    std::vector<char> buffer((size_t(5) << 20) + 123, 'x');
    HugePages::Advise(buffer.data() + 1, buffer.size() - 1);
    HugePages::Advise(buffer.data(), 100); // smaller than a huge page: nothing to advise
    EXPECT_EQ(size_t(std::count(buffer.begin(), buffer.end(), 'x')), buffer.size());
}

} // namespace
