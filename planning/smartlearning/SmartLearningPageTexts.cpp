/*
 * Builds the display strings of the smart-learning page from plain numbers and lists, with no
 * database or window. Times are in seconds. Waits and elapsed times are shown in minutes up to the
 * last second of the first hour, in hours up to the last second of the first day, and in days
 * after that. Waits round up and elapsed times round down.
 */
#include "planning/smartlearning/SmartLearningPageTexts.h"

#include <cmath>

namespace SmartLearningPageTexts {

namespace {

constexpr qint64 kLastMinuteSecond = 3599;
constexpr qint64 kLastHourSecond = 86399;
constexpr int kCircles = 5;
constexpr int kPointsPerCircle = 20;
constexpr int kNamedRemovals = 10;
constexpr int kDefaultPeriodIndex = 2;

// Whole units of unit seconds in wait, rounded up.
qint64 UnitsUp(qint64 wait, qint64 unit)
{
    // Example: a wait of 61 s in units of 60 s gives 2.
    return qint64(std::ceil(double(wait) / double(unit)));
}

} // namespace

QStringList ColumnTitles()
{
    return {QStringLiteral("解答"), QStringLiteral("忘却度"), QStringLiteral("記憶レベル"),
            QStringLiteral("次のレベルアップ"), QStringLiteral("学習日")};
}

std::vector<int> ColumnWidths()
{
    return {230, 90, 90, 130, 80};
}

QString AnswerText(const std::vector<QString> &answers)
{
    QStringList parts;
    for (const QString &answer : answers)
        parts << answer;
    return parts.join(u'/');
}

QString RetentionText(int retention)
{
    // Example: retention 35 gives (100 - 35) / 20 = 3 filled circles and 2 empty ones. Values
    // above 100 or below 0 are clamped to between 0 and 5 filled.
    const int filled = qBound(0, (100 - retention) / kPointsPerCircle, kCircles);
    return QString(filled, u'●') + QString(kCircles - filled, u'○');
}

QString NextLevelUpText(qint64 nextLevelUp, qint64 now)
{
    const qint64 wait = nextLevelUp - now;
    if (nextLevelUp == 0 || wait <= 0)
        return QStringLiteral("今すぐ可能");
    // Example: 3599 s shows 60 minutes. 3600 s falls to hours and shows 1, up to 24 at 86399 s.
    // From 86400 s it shows days.
    if (wait <= kLastMinuteSecond)
        return QStringLiteral("%1 分後").arg(UnitsUp(wait, 60));
    if (wait > kLastHourSecond)
        return QStringLiteral("%1 日後").arg(UnitsUp(wait, 86400));
    return QStringLiteral("%1 時間後").arg(UnitsUp(wait, 3600));
}

QString StudyDateText(qint64 lastStudy, qint64 now)
{
    if (lastStudy == 0)
        return QStringLiteral("-");
    const qint64 elapsed = now - lastStudy;
    // Elapsed time is truncated, so anything under a minute shows 0 minutes, and a lastStudy after
    // now gives a negative count.
    if (elapsed <= kLastMinuteSecond)
        return QStringLiteral("%1 分前").arg(elapsed / 60);
    if (elapsed > kLastHourSecond)
        return QStringLiteral("%1 日前").arg(elapsed / 86400);
    return QStringLiteral("%1 時間前").arg(elapsed / 3600);
}

std::vector<int> CountChoices(int listSize)
{
    std::vector<int> choices;
    for (int count : {10, 20, 30, 50, 75, 100, 150, 200, 300, 400, 500, 1000}) {
        // Only counts not above listSize are offered, so a list of fewer than 10 questions gets
        // none.
        if (count <= listSize)
            choices.push_back(count);
    }
    return choices;
}

QString PriorityText(int priority)
{
    switch (priority) {
    case 0: return QStringLiteral("低");
    case 2: return QStringLiteral("高");
    // Any priority other than 0 or 2 gets the middle text.
    default: return QStringLiteral("中");
    }
}

const std::vector<DisplayPeriod> &DisplayPeriods()
{
    static const std::vector<DisplayPeriod> periods = {
        {QStringLiteral("１日"), 1},     {QStringLiteral("５日"), 5},     {QStringLiteral("１０日"), 10},
        {QStringLiteral("１５日"), 15},  {QStringLiteral("１ヶ月"), 30},  {QStringLiteral("２ヶ月"), 60},
        {QStringLiteral("３ヶ月"), 90},  {QStringLiteral("６ヶ月"), 180}, {QStringLiteral("１年"), 365},
        {QStringLiteral("２年"), 730},
    };
    return periods;
}

int DisplayPeriodIndex(int option)
{
    // kDefaultPeriodIndex 2 is the third entry of DisplayPeriods.
    return option < 0 || option >= int(DisplayPeriods().size()) ? kDefaultPeriodIndex : option;
}

QString RemovalQuestion(const std::vector<QString> &firstAnswers)
{
    QString text = QStringLiteral("下記の問題をスマート学習リストから削除してもよろしいですか？\n"
                                  "（削除した問題はゴミ箱に残ります）\n\n\n");
    // At most kNamedRemovals answers are listed; beyond that an ellipsis line is added, while the
    // closing count still gives every question.
    for (size_t i = 0; i < firstAnswers.size() && i < size_t(kNamedRemovals); ++i)
        text += QStringLiteral("   %1\n").arg(firstAnswers[i]);
    if (firstAnswers.size() > size_t(kNamedRemovals))
        text += QStringLiteral("   ...\n");
    text += QStringLiteral("\n  問題数：%1").arg(firstAnswers.size());
    return text;
}

} // namespace SmartLearningPageTexts
