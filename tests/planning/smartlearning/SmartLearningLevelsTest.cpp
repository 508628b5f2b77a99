/*
 * Tests the mapping from level numbers 0..10 to their labels and to their seven letter groups, and
 * the database count of a learner's questions per group. The counting tests run against the test
 * database from SmartLearningDatabase. They capture stdout to see the trace printed for a level
 * out of range.
 */
#include "tests/support/SmartLearningDatabase.h"

#include "planning/smartlearning/SmartLearningLevels.h"

namespace {

TEST(LevelLabel, NamesEveryLevelAndMarksOthers)
{
    const char *const labels[] = {"F", "E", "D", "C", "B", "A", "AA", "AAA", "S", "SS", "SSS"};
    for (int level = 0; level <= 10; ++level)
        EXPECT_EQ(GetLevelLabel(level), QString::fromLatin1(labels[level])) << level;
    EXPECT_EQ(GetLevelLabel(-1), QStringLiteral("?"));
    EXPECT_EQ(GetLevelLabel(11), QStringLiteral("?"));
}

TEST(LevelGroup, GroupsTheLevels)
{
    // Levels 5 to 7 all fall in group A and levels 8 to 10 in S, so groups have uneven sizes.
    const char groups[] = "FEDCBAAASSS";
    for (int level = 0; level <= 10; ++level)
        EXPECT_EQ(GetLevelGroup(level), QChar::fromLatin1(groups[level])) << level;
    // A level outside 0..10 maps to a null QChar, not to any group.
    EXPECT_TRUE(GetLevelGroup(11).isNull());
    EXPECT_TRUE(GetLevelGroup(-1).isNull());
}

class LevelGroups : public SmartLearningDatabase
{
};

TEST_F(LevelGroups, AnEmptyListCountsNothing)
{
    // An empty list still reports every one of the seven groups, each with 0.
    const LevelGroupCounts counts = CountLevelGroups(handle, kUid, kListSid);
    EXPECT_EQ(counts, (LevelGroupCounts{{u'S', 0}, {u'A', 0}, {u'B', 0}, {u'C', 0}, {u'D', 0}, {u'E', 0}, {u'F', 0}}));
}

TEST_F(LevelGroups, CountsTheLearnersLevelsOfTheListWithNeverStudiedAsF)
{
    // Levels 0..10 once each.
    for (int level = 0; level <= 10; ++level) {
        AddQuestion(100 + level);
        AddRate(100 + level, 50, level);
    }
    AddQuestion(200); // never studied
    AddQuestion(201); // studied by another learner only
    // The extra argument 2 writes the rate for another learner, so question 201 counts as never
    // studied for kUid.
    AddRate(201, 50, 9, {}, 2);
    AddQuestion(202); // a level out of range counts nowhere
    AddRate(202, 50, 12);
    AddRate(300, 50, 9); // not in the list

    testing::internal::CaptureStdout();
    const LevelGroupCounts counts = CountLevelGroups(handle, kUid, kListSid);
    const std::string traces = testing::internal::GetCapturedStdout();
    // S counts levels 8 to 10 and A levels 5 to 7. F counts level 0, question 200 and question
    // 201. Question 202 at level 12 and question 300, outside the list, are in no group.
    EXPECT_EQ(counts, (LevelGroupCounts{{u'S', 3}, {u'A', 3}, {u'B', 1}, {u'C', 1}, {u'D', 1}, {u'E', 1}, {u'F', 3}}));
    EXPECT_NE(traces.find("level 12 is out of range...\n"), std::string::npos);
}

} // namespace
