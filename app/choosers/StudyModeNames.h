#pragma once

#include <QString>

#include <array>

// The study modes as the learner meets them: their names, and the order in which the mode
// lists offer them (card, four-choice, four-choice R, typing, typing R, SpeedReply,
// dictation).
inline constexpr std::array<int, 7> kStudyModeListOrder = {5, 3, 1, 0, 2, 4, 6};

// The name of the mode; "モード不明" for a number that is no mode.
QString StudyModeName(int mid);

// The place of the mode in kStudyModeListOrder; -1 for a number that is no mode.
int StudyModeListIndex(int mid);
