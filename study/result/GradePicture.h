#pragma once

#include <QImage>

// The grade picture of the result dialog: one row of kRowHeight pixels for each grade, the
// perfect grade at the top, drawn by the program itself.
class GradePicture
{
public:
    static constexpr int kRowHeight = 70;
    static constexpr int kWidth = 70;
    static constexpr int kGrades = 5;

    static QImage Make();
};
