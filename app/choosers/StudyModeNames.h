#pragma once

#include "db/StudyMode.h"

#include <QString>

#include <array>

// The study modes as the learner meets them: their names, and the order in which the mode
// lists offer them (card, four-choice, four-choice R, typing, typing R, SpeedReply,
// dictation).
extern const std::array<int, StudyMode::kModeCount> kStudyModeListOrder;

// The name of the mode; "モード不明" for a number that is no mode.
QString StudyModeName(int mid);

// The place of the mode in kStudyModeListOrder; -1 for a number that is no mode.
int StudyModeListIndex(int mid);
