/*
 * Checks the figures of the result screen. It covers how right and wrong counts become a ratio, a
 * grade from 0 to 4 and its comment, and how the answer time is written. It also covers which
 * lines each study mode shows and at what y, and the colours given to the ratio and the points.
 * LinesOf builds a StudyRunSummary from an empty daily log and ScoreCounters holding only the
 * right and wrong totals. ValueOf picks one line's value by its label, so each test looks at one
 * figure at a time.
 */
#include "db/zdb3/DailyLog.h"
#include "study/result/ResultGrade.h"
#include "study/result/StudyResultFigures.h"

#include <gtest/gtest.h>

namespace {

// The few inputs a test varies; the rest of the summary stays empty.
struct RunFigures
{
    int right = 0;
    int wrong = 0;
    qint64 msec = 0;
    int keystrokes = 0;
    int points = 0;
};

std::vector<ResultFigureLine> LinesOf(const RunFigures &run, int mode)
{
    // The log gets a null handle and holds no questions, so only the counters and the run totals
    // feed the figures.
    const zdb3::DailyLog log(nullptr, 1, 1);
    ScoreCounters counters;
    counters.rightAll = run.right;
    counters.wrongAll = run.wrong;
    return StudyResultFigures(StudyRunSummary{log, counters, run.msec, run.keystrokes, run.points}, mode).Lines();
}

QString ValueOf(const std::vector<ResultFigureLine> &lines, const QString &label)
{
    for (const ResultFigureLine &line : lines) {
        if (line.label == label)
            return line.value;
    }
    // A label that never appears gives "(none)", which no expected value equals, so a missing line
    // fails the comparison instead of matching an empty value.
    return QStringLiteral("(none)");
}

} // namespace

TEST(StudyResultFiguresTest, GradesAndCommentsAtTheirBoundaries)
{
    struct Case
    {
        int right;
        int wrong;
        int grade;
        const char *comment;
    };
    // Grade 0 needs every answer right; grades 1, 2 and 3 need a ratio strictly above 90, 70 and
    // 50. So 9 of 10 (exactly 90) drops to 2, 7 of 10 drops to 3, 71 of 100 stays at 2, and no
    // answers at all is grade 4.
    const Case cases[] = {
        {10, 0, 0, "完ぺきですねっ！！"},
        {10, 1, 1, "あと一歩でしたね！"},      // 90.9
        {9, 1, 2, "よくできましたっ！"},       // exactly 90 is not above 90
        {71, 29, 2, "よくできましたっ！"},
        {7, 3, 3, "ちょっと苦しかったかな？"}, // exactly 70
        {51, 49, 3, "ちょっと苦しかったかな？"},
        {1, 1, 4, "もう少しがんばろうねっ！"}, // exactly 50
        {0, 5, 4, "もう少しがんばろうねっ！"},
        {0, 0, 4, "もう少しがんばろうねっ！"}, // no answer at all
    };
    for (const Case &c : cases) {
        const int grade = GradeOfRatio(CorrectRatio(c.right, c.wrong));
        EXPECT_EQ(grade, c.grade) << c.right << "/" << c.wrong;
        EXPECT_EQ(GradeComment(grade), QString::fromUtf8(c.comment)) << c.right << "/" << c.wrong;
    }
    // With no answers the ratio is 0 rather than a division by zero.
    EXPECT_EQ(CorrectRatio(0, 0), 0);
}

TEST(StudyResultFiguresTest, AnswerTimeUnderAMinuteInSecondsElseInMinutesAndWholeSeconds)
{
    // 59999 ms is written as 60.0 秒 yet stays in seconds, since minutes begin only at 60000 ms. In
    // minutes the seconds are truncated: 61999 gives 1 分 1 秒, and 3723500 (3723.5 s) gives 62 分 3
    // 秒.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0.0 秒"},          {1234, "1.2 秒"},       {59999, "60.0 秒"},
        {60000, "1 分 0 秒"},   {61999, "1 分 1 秒"},   {3723500, "62 分 3 秒"},
    };
    for (const auto &[msec, text] : cases)
        EXPECT_EQ(StudyResultFigures::FormatAnswerTime(msec), QString::fromUtf8(text)) << msec;
}

TEST(StudyResultFiguresTest, TypingModesShowKeystrokesAndSpeedOthersDoNot)
{
    // Modes 0, 2, 4 and 6 are the typing modes and get two extra lines at y 90 and 110. The other
    // modes show the remaining five lines at the same y, with those two rows left empty.
    for (int mode = 0; mode <= 6; ++mode) {
        const std::vector<ResultFigureLine> lines = LinesOf({9, 1, 60000, 120, 976}, mode);
        const bool typing = mode == 0 || mode == 2 || mode == 4 || mode == 6;
        std::vector<int> ys;
        for (const ResultFigureLine &line : lines)
            ys.push_back(line.y);
        const std::vector<int> expected =
            typing ? std::vector<int>{70, 90, 110, 140, 160, 180, 205} : std::vector<int>{70, 140, 160, 180, 205};
        EXPECT_EQ(ys, expected) << mode;
    }
    // 120 keystrokes in 60000 ms give 120.00 per minute and 2.00 per second; 9 right out of 10
    // give 90.00.
    const std::vector<ResultFigureLine> lines = LinesOf({9, 1, 60000, 120, 976}, 0);
    EXPECT_EQ(ValueOf(lines, QStringLiteral("学習時間")), QStringLiteral("1 分 0 秒"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("タイピング文字数")), QStringLiteral("120 文字"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("タイピング速度")), QStringLiteral("120.00 [Keys/分]  (2.00 [Keys/秒])"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("正解数")), QStringLiteral("9"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("不正解数")), QStringLiteral("1"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("正解率")), QStringLiteral("90.00"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("獲得ポイント")), QStringLiteral("976 pts"));
}

TEST(StudyResultFiguresTest, ARunWithoutAnswersOrTimeShowsZerosWithoutDividing)
{
    // Though 7 keys were typed, 999 ms still yields a speed of 0.00 on both scales, while the time
    // itself is written as 1.0 秒.
    const std::vector<ResultFigureLine> lines = LinesOf({0, 0, 999, 7, 0}, 0);
    EXPECT_EQ(ValueOf(lines, QStringLiteral("正解率")), QStringLiteral("0.00"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("タイピング速度")), QStringLiteral("0.00 [Keys/分]  (0.00 [Keys/秒])"));
    EXPECT_EQ(ValueOf(lines, QStringLiteral("学習時間")), QStringLiteral("1.0 秒"));
}

TEST(StudyResultFiguresTest, TheRatioIsColouredByItsRateAndThePointsBlue)
{
    // A ratio of 10% is coloured pure red and one of about 91% pure blue. The points take
    // kPointsColor, and every other line keeps kTextColor.
    const std::pair<RunFigures, RgbColor> cases[] = {{{1, 9}, {255, 0, 0}}, {{10, 1}, {0, 0, 255}}};
    for (const auto &[run, colour] : cases) {
        for (const ResultFigureLine &line : LinesOf(run, 1)) {
            if (line.label == QStringLiteral("正解率"))
                EXPECT_EQ(line.valueColor, colour) << run.right;
            else if (line.label == QStringLiteral("獲得ポイント"))
                EXPECT_EQ(line.valueColor, StudyResultFigures::kPointsColor);
            else
                EXPECT_EQ(line.valueColor, StudyResultFigures::kTextColor);
        }
    }
}

TEST(StudyResultFiguresTest, RateToColorIsRedAndBlueAtItsEnds)
{
    // Rates at or below 0.3 come out pure red, and rates at or above 0.8 pure blue; each end is
    // checked on both sides.
    EXPECT_EQ(RateToColor(0.29), (RgbColor{255, 0, 0}));
    EXPECT_EQ(RateToColor(0.3), (RgbColor{255, 0, 0}));
    EXPECT_EQ(RateToColor(0.8), (RgbColor{0, 0, 255}));
    EXPECT_EQ(RateToColor(0.9), (RgbColor{0, 0, 255}));
    // The middle is tinted green; each part truncated after double arithmetic.
    const RgbColor middle = RateToColor(0.55);
    EXPECT_EQ(middle.green, 149);
    EXPECT_EQ(middle.red, 127);
    EXPECT_EQ(middle.blue, 127);
}
