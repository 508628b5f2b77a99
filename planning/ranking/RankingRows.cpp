/*
 * Turns one ranking of a learner's record into the seven rows the ranking page paints. Each row
 * takes its server block, pending block, rank, users and answer time from either the month figures
 * or the total figures.
 */
#include "planning/ranking/RankingRows.h"

#include "db/PointInfo.h"
#include "db/StringUtils.h"

namespace {

QString DateText(qint64 time)
{
    QString text;
    // A zero time stays an empty text.
    if (time != 0)
        FormatDateTimeTo(time, text);
    return text;
}

} // namespace

std::vector<RankingRow> RankingRows(const PointInfo &record, bool month)
{
    const PointStat &server = month ? record.ServerMonth() : record.ServerTotal();
    const PointStat &pending = month ? record.PendingMonth() : record.PendingTotal();
    const int rank = month ? record.MonthRank() : record.TotalRank();
    const int users = month ? record.MonthUsers() : record.TotalUsers();
    const qint64 answered = month ? record.MonthAnswerTime() : record.TotalAnswerTime();
    auto sum = [](int stored, int waiting) { return QStringLiteral("%1 + %2").arg(stored).arg(waiting); };
    // Counts show as the server figure plus the pending one: 1200 acknowledged and 35 not yet sent
    // give "1200 + 35". With a user count of 0 the rank row shows no number.
    return {
        {QStringLiteral("順位"), users == 0 ? QStringLiteral("? 位") : QStringLiteral("%1 位（%2 人中）").arg(rank).arg(users)},
        {QStringLiteral("ポイント"), sum(server.Points(), pending.Points()), true},
        {QStringLiteral("正解数"), sum(server.Correct(), pending.Correct())},
        {QStringLiteral("不正解数"), sum(server.Incorrect(), pending.Incorrect())},
        {QStringLiteral("最近学習した問題集"), pending.LatestSet()},
        {QStringLiteral("最終学習日"), DateText(pending.LatestTime())},
        {QStringLiteral("最終更新日"), DateText(answered)},
    };
}
