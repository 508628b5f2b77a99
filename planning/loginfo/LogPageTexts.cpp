/*
 * Formats the log page's texts: run time stamps, graph date labels, ratios, run counts, study
 * time, key speed, list titles and delete confirmations. Every text goes through SqlFormatArgs
 * with printf-style patterns, and times are seconds since the epoch shown in local time.
 */
#include "planning/loginfo/LogPageTexts.h"

#include "db/SqlFormat.h"
#include "db/StringUtils.h"

#include <QDateTime>
#include <cstdlib>

namespace LogPageTexts {

namespace {

QDateTime Local(qint64 time)
{
    // Times are shown in local time, so stamps and graph labels follow the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(time).toLocalTime();
}

} // namespace

QString RunTimeStamp(qint64 time)
{
    const QDateTime local = Local(time);
    return SqlFormatArgs(u"[%2d/%02d %02d:%02d]", local.date().month(), local.date().day(), local.time().hour(),
                         local.time().minute());
}

QString RunListEntry(qint64 time)
{
    return RunTimeStamp(time) + QStringLiteral(" の学習履歴");
}

QString GraphDateLabel(qint64 time)
{
    const QDate date = Local(time).date();
    return SqlFormatArgs(u"%2d/%2d", date.month(), date.day());
}

QString RatioText(int correct, int wrong)
{
    const int replies = correct + wrong;
    // No replies gives 0.0 instead of dividing by zero; 3 correct and 1 wrong give 75.0.
    const double percent = replies == 0 ? 0.0 : 100.0 * correct / replies;
    return SqlFormatArgs(u"%5.1f %%", percent);
}

QString RunCountText(int runs)
{
    return SqlFormatArgs(u"%5d 回", runs);
}

QString StudyTimeText(qint64 seconds)
{
    // The absolute value is shown. From 3601 up, hours are used (3725 gives " 1H 02m 05s"); below
    // 61, seconds only; in between, minutes and seconds, so 3600 shows as 60 minutes 0 seconds.
    const qint64 s = std::llabs(seconds);
    if (s >= 3601)
        return SqlFormatArgs(u"%2dH %02dm %02ds", s / 3600, s / 60 % 60, s % 60);
    if (s < 61)
        return SqlFormatArgs(u"%5d 秒", s);
    return SqlFormatArgs(u"%2d 分 %2d 秒", s / 60, s % 60);
}

QString KeySpeedText(int strokes, qint64 seconds)
{
    const qint64 s = std::llabs(seconds);
    // Zero seconds gives 0.00; 300 strokes in 120 seconds give 150.00 per minute.
    const double perMinute = s == 0 ? 0.0 : double(strokes) / double(s) * 60.0;
    return SqlFormatArgs(u"%10.2lf [Keys/分]", perMinute);
}

QString RunQuestionListTitle(const QString &setName, qint64 runTime)
{
    return SqlFormatArgs(u"%s を %s に学習した問題", setName, RunTimeStamp(runTime));
}

QString DeleteRunConfirmation(const QString &setName, const QString &runEntry, qint64 runTime)
{
    return SqlFormatArgs(u"問題集 %s の %s(%s) を消去しますか？", setName, runEntry, FormatDateTime(runTime));
}

QString DeleteAllRunsConfirmation(const QString &setName)
{
    return SqlFormatArgs(u"問題集 %s の全学習履歴を消去しますか？\n（消去されるのはこのモードの履歴のみです）", setName);
}

} // namespace LogPageTexts
