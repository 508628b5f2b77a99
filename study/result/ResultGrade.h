#pragma once

#include <QString>

// How a finished run is graded: by the share of right answers over the whole run.

// Right answers in percent of all answers; 0 when there was no answer.
double CorrectRatio(int right, int wrong);

// Grades 0 (every answer right) to 4, each with its comment.
inline constexpr int kPerfectGrade = 0;
inline constexpr int kLowestGrade = 4;
// 0 at exactly 100, 1 above 90, 2 above 70, 3 above 50, 4 at 50 or less.
int GradeOfRatio(double ratio);
QString GradeComment(int grade);
