/*
 * Turns a run's summary into the result dialog's grade, comment and figure lines. The constructor
 * copies the summary's counters, time, keystrokes and points, and computes the correct ratio once,
 * in percent. Grade, Comment and the ratio line all read that stored value.
 */
#include "study/result/StudyResultFigures.h"
#include "db/StudyMode.h"

#include "db/SqlFormat.h"
#include "study/Scoring.h"
#include "study/result/ResultGrade.h"

StudyResultFigures::StudyResultFigures(const StudyRunSummary &summary, int mode)
    : counters_(summary.counters), totalAnswerMsec_(summary.totalAnswerMsec), keystrokes_(summary.keystrokes),
      points_(summary.points), mode_(mode), ratio_(CorrectRatio(counters_.rightAll, counters_.wrongAll))
{
}

int StudyResultFigures::Grade() const
{
    return GradeOfRatio(ratio_);
}

QString StudyResultFigures::Comment() const
{
    return GradeComment(Grade());
}

QString StudyResultFigures::FormatAnswerTime(qint64 msec)
{
    // Just under a minute the rounding can show a full minute: 59999 ms prints as "60.0 秒", while
    // 65000 ms gives 65 whole seconds, "1 分 5 秒".
    if (msec < 60000)
        return SqlFormatArgs(u"%.1lf 秒", double(msec) / 1000);
    const qint64 seconds = msec / 1000;
    return SqlFormatArgs(u"%d 分 %d 秒", seconds / 60, seconds % 60);
}

std::vector<ResultFigureLine> StudyResultFigures::Lines() const
{
    std::vector<ResultFigureLine> lines;
    lines.push_back({70, QStringLiteral("学習時間"), FormatAnswerTime(totalAnswerMsec_), kTextColor});
    // The y positions are fixed: the typing lines fill 90 and 110 only in typed modes, and the
    // other lines keep their places either way.
    if (StudyMode::IsTyped(mode_)) {
        lines.push_back({90, QStringLiteral("タイピング文字数"), SqlFormatArgs(u"%ld 文字", keystrokes_), kTextColor});
        // Under one whole second there is no meaningful speed: it shows as 0.
        lines.push_back({110, QStringLiteral("タイピング速度"),
                         SqlFormatArgs(u"%.2lf [Keys/分]  (%.2lf [Keys/秒])",
                                       KeysPerMinute(keystrokes_, totalAnswerMsec_),
                                       KeysPerSecond(keystrokes_, totalAnswerMsec_)),
                         kTextColor});
    }
    lines.push_back({140, QStringLiteral("正解数"), SqlFormatArgs(u"%d", counters_.rightAll), kTextColor});
    lines.push_back({160, QStringLiteral("不正解数"), SqlFormatArgs(u"%d", counters_.wrongAll), kTextColor});
    // The ratio is in percent and RateToColor takes 0 to 1, so 75.00 becomes 0.75, in the blend
    // between red and blue.
    lines.push_back({180, QStringLiteral("正解率"), SqlFormatArgs(u"%.2f", ratio_), RateToColor(ratio_ / 100)});
    lines.push_back({205, QStringLiteral("獲得ポイント"), SqlFormatArgs(u"%d pts", points_), kPointsColor});
    return lines;
}
