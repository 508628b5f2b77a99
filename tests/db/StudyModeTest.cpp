#include "db/StudyMode.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every window asks this one vocabulary which modes are typed and which offer four choices.
TEST(StudyMode, FamiliesOfTheSevenModes)
{
    struct Case { int mode; bool typed; bool fourChoice; };
    const Case cases[] = {
        {StudyMode::kTypeEnglish, true, false},  {StudyMode::kChooseJapanese, false, true},
        {StudyMode::kTypeJapanese, true, false}, {StudyMode::kChooseEnglish, false, true},
        {StudyMode::kSpeedReply, true, false},   {StudyMode::kCard, false, false},
        {StudyMode::kDictation, true, false},    {7, false, false}, {-1, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StudyMode::IsTyped(c.mode), c.typed) << c.mode;
        EXPECT_EQ(StudyMode::IsFourChoice(c.mode), c.fourChoice) << c.mode;
    }
}

// Each number is the mid of exactly one row, and the lists take every row once.
TEST(StudyMode, EveryModeHasOneRowAndOnePlaceInTheLists)
{
    std::set<int> listed;
    for (const StudyMode::Traits &mode : StudyMode::InListOrder())
        listed.insert(mode.mid);
    EXPECT_EQ(listed, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    for (int mid = 0; mid < StudyMode::kModeCount; ++mid) {
        EXPECT_EQ(StudyMode::Of(mid).mid, mid);
        EXPECT_EQ(StudyMode::InListOrder()[size_t(StudyMode::ListIndex(mid))].mid, mid);
    }
    for (int stranger : {-1, 7}) {
        EXPECT_EQ(StudyMode::ListIndex(stranger), -1);
        EXPECT_EQ(StudyMode::Of(stranger).family, StudyMode::Family::None);
        EXPECT_EQ(StudyMode::Of(stranger).pointsFactor, 1.0) << "a stranger's points stay unscaled";
    }
}

} // namespace
