/*
 * Checks that ForEachLearnerMemoryRate walks one learner's memory_rate rows in a single query and
 * hands each one over as a MemoryRate carrying the learner and time it was given. Each of those
 * must match what a MemoryRate loaded for that row on its own holds. The callback's false stops
 * the walk without failing it, and a missing table makes the walk fail.
 */
#include "ModelDatabase.h"

#include "db/zdb3/LearnerMemoryRates.h"

#include <map>

namespace {

class LearnerMemoryRates : public ModelDatabase
{
};

TEST_F(LearnerMemoryRates, OneQueryGivesWhatEachRowWouldLoad)
{
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(1000000,1,80,3,10,20,30,0,0,0,0,0,0,0)"));
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(1000001,1,40,1,5000000000,0,0,0,0,0,0,0,0,0)"));
    // This row shares its first column with the first row but has 2 in the second, so the walk for
    // learner 1 must skip it.
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(1000000,2,99,9,1,1,1,1,1,1,1,1,1,0)"));

    std::map<int, std::tuple<int, int, qint64>> seen;
    ASSERT_TRUE(zdb3::ForEachLearnerMemoryRate(handle, 1, 12345, [&](const zdb3::MemoryRate &rate) {
        EXPECT_EQ(rate.GetUid(), 1);
        EXPECT_EQ(rate.GetNow(), 12345);
        seen[rate.GetQid()] = {rate.GetRate(), rate.GetLevel(), rate.GetLevelReachedTime(1)};
        return true;
    }));
    ASSERT_EQ(seen.size(), 2u) << "only the learner's own rows";
    for (const auto &[qid, values] : seen) {
        zdb3::MemoryRate single(handle, qid, 1, 12345);
        ASSERT_TRUE(single.Load());
        EXPECT_EQ(values, std::make_tuple(single.GetRate(), single.GetLevel(), single.GetLevelReachedTime(1)));
    }
    // A value past 32 bits must come through whole.
    EXPECT_EQ(std::get<2>(seen[1000001]), 5000000000LL);
}

TEST_F(LearnerMemoryRates, StopsWhenAskedAndFailsWithoutTheTable)
{
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(1000000,1,80,3,0,0,0,0,0,0,0,0,0,0)"));
    Exec(QStringLiteral("INSERT INTO memory_rate VALUES(1000001,1,80,3,0,0,0,0,0,0,0,0,0,0)"));
    int visits = 0;
    // The callback returns false on its first call (1 < 1 fails), so the second row is never
    // visited, yet the walk still reports success.
    EXPECT_TRUE(zdb3::ForEachLearnerMemoryRate(handle, 1, 0, [&](const zdb3::MemoryRate &) { return ++visits < 1; }));
    EXPECT_EQ(visits, 1);

    Exec(QStringLiteral("DROP TABLE memory_rate"));
    // The failure's error output is captured and dropped to keep it out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zdb3::ForEachLearnerMemoryRate(handle, 1, 0, [](const zdb3::MemoryRate &) { return true; }));
    testing::internal::GetCapturedStderr();
}

} // namespace
