/*
 * Checks QidQueue, a list of ids that answers -1 for a missing position, a missing id or an empty
 * queue. Its random pops and shuffles take draws from a ScriptedRandom given the numbers to
 * return, which also counts the draws made.
 */
#include "tests/support/ScriptedRandom.h"
#include "db/QidQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(QidQueue, LookupsAndRemovalsAtTheEdges)
{
    QidQueue queue({10, 20, 30, 20});
    EXPECT_EQ(queue.Front(), 10);
    EXPECT_EQ(queue.GetAt(3), 20);
    EXPECT_EQ(queue.GetAt(4), -1);
    EXPECT_EQ(queue.GetAt(-1), -1);
    EXPECT_EQ(queue.IndexOf(20), 1);
    EXPECT_EQ(queue.IndexOf(99), -1);
    EXPECT_FALSE(queue.RemoveAt(4));
    EXPECT_FALSE(queue.RemoveAt(-1));

    // RemoveAll reports false because 99 is absent, yet it still removes the first 20 and the 10.
    EXPECT_FALSE(queue.RemoveAll(QidQueue({20, 99, 10})));
    EXPECT_EQ(queue.ToVector(), (std::vector<int>{30, 20})) << "the others are still removed, the first match only";
    queue.AppendAll(QidQueue({5, 6}));
    EXPECT_EQ(queue.ToVector(), (std::vector<int>{30, 20, 5, 6}));
    EXPECT_EQ(QidQueue().Front(), -1);
}

TEST(QidQueue, PopRandomTakesTheDrawnPosition)
{
    ScriptedRandom random({7});
    QidQueue one({42});
    // With one id, any draw modulo 1 picks position 0.
    EXPECT_EQ(one.PopRandom(random), 42);
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(one.PopRandom(random), -1);

    ScriptedRandom draw({4});
    QidQueue three({1, 2, 3});
    EXPECT_EQ(three.PopRandom(draw), 2) << "4 % 3 is position 1";
    EXPECT_EQ(three.ToVector(), (std::vector<int>{1, 3}));
}

TEST(QidQueue, ShuffleSwapsEachPositionWithADrawnEarlierOne)
{
    // i=1 swaps with 5%2=1 (stays), i=2 with 3%3=0, i=3 with 6%4=2.
    ScriptedRandom random({5, 3, 6});
    QidQueue queue({1, 2, 3, 4});
    queue.Shuffle(random);
    EXPECT_EQ(queue.ToVector(), (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(random.Draws(), 3u);
}

TEST(QidQueue, ShuffleOfALongQueueDrawsMoreThanFifteenBits)
{
    std::vector<int> qids(40000);
    for (int i = 0; i < 40000; ++i)
        qids[size_t(i)] = i;
    // Only the number of draws is checked here, not the order they produce.
    ScriptedRandom random;
    QidQueue queue(qids);
    queue.Shuffle(random);
    // Positions 1..32766 take one draw, 32767..39999 two.
    EXPECT_EQ(random.Draws(), 32766u + 2 * 7233u);
}

} // namespace
