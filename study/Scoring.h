#pragma once

#include <QtGlobal>

// The arithmetic of a run's score. Rounds: 0 the first round, 1 and 2 the review rounds.

// An answer's time counts up to one minute.
inline constexpr qint64 kAnswerTimeCapMsec = 60000;
qint64 CappedAnswerMsec(qint64 elapsedMsec);

// Points of one answer: 100 right, 10 wrong; two thirds in review rounds; half in the modes
// 1, 3, 4 and 6, a tenth in card mode (5); each step truncated; at least 1.
int AnswerPoints(int mode, int round, bool right);

// A run that ended without any review round earns a fifth more, truncated.
int WithFirstRoundBonus(int points);

// Typing speed over the whole seconds of the total answer time; 0 when that is under one
// second, which has no meaningful speed.
double KeysPerSecond(int keystrokes, qint64 totalAnswerMsec);
double KeysPerMinute(int keystrokes, qint64 totalAnswerMsec);
