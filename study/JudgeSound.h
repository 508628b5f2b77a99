#pragma once

#include "study/JudgeOptions.h"

#include <QString>

// The sound file that tells a right or a wrong answer: "correct-sound" or "incorrect-sound".
// Empty when the option is empty or its file does not exist, so nothing is played and no
// default sound stands in.
QString JudgeSoundFile(bool right, const JudgeOptions &options);
