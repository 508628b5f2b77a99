#pragma once

#include "study/StudyRunEndPort.h"
#include "study/result/RateToColor.h"

#include <QString>
#include <vector>

// One figure of the result: a label and its value on one line, y pixels from the top.
struct ResultFigureLine
{
    int y = 0;
    QString label;
    QString value;
    RgbColor valueColor;
};

// What the result dialog says of a finished run: the grade and its comment, and the run's
// figures in their formats and places.
class StudyResultFigures
{
public:
    // Labels and plain values are drawn in this colour, the points in blue.
    static constexpr RgbColor kTextColor{2, 2, 2};
    static constexpr RgbColor kPointsColor{0, 0, 255};

    StudyResultFigures(const StudyRunSummary &summary, int mode);

    double Ratio() const { return ratio_; }
    int Grade() const;
    QString Comment() const;
    // Top to bottom; the typing figures only in the typing modes.
    std::vector<ResultFigureLine> Lines() const;

    // Under a minute "59.5 秒", else "1 分 5 秒" of the whole seconds.
    static QString FormatAnswerTime(qint64 msec);

private:
    ScoreCounters counters_;
    qint64 totalAnswerMsec_;
    int keystrokes_;
    int points_;
    int mode_;
    double ratio_;
};
