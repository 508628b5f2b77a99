#include "db/StudyMode.h"

#include <gtest/gtest.h>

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

} // namespace
