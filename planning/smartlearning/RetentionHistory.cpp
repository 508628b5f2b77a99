#include "planning/smartlearning/RetentionHistory.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ForgettingCurve.h"
#include "platform/Trace.h"

#include <QStringList>
#include <algorithm>

namespace RetentionHistory {

bool Read(const sqliteplus::StatementPtr &handle, int uid, const std::vector<int> &qids,
          std::map<int, RetentionPoints> &out, const std::function<bool(int done)> &progress)
{
    for (size_t first = 0; first < qids.size(); first += kBatchSize) {
        const size_t end = std::min(qids.size(), first + kBatchSize);
        QStringList ids;
        for (size_t i = first; i < end; ++i)
            ids << QString::number(qids[i]);
        try {
            sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(
                u"SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql, daily_log AS dl "
                u"WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN (SELECT lid FROM log_id "
                u"WHERE uid=%d) AND dql.qid IN (%s) ORDER BY dql.qid, dl.EndTime",
                uid, ids.join(u',')));
            while (cursor->Next())
                out[cursor->GetInt(0)].push_back({cursor->GetInt64(1), cursor->GetInt(2), cursor->GetInt(3)});
        } catch (const sqliteplus::SqliteException &e) {
            TraceSqliteException(e);
            return false;
        }
        if (progress && !progress(int(end)))
            return false;
    }
    return true;
}

bool ReadList(const sqliteplus::StatementPtr &handle, int uid, int sid, const std::vector<int> &qids,
              std::map<int, RetentionPoints> &out, const std::atomic<bool> *stop)
{
    // Rows come by qid, so the questions asked for are passed once, side by side with them.
    auto asked = qids.begin();
    try {
        sqliteplus::CursorPtr cursor = handle->Query(
            QStringLiteral("SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql, daily_log AS dl "
                           "WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN (SELECT lid FROM log_id "
                           "WHERE uid=?) AND dql.qid IN (SELECT qid FROM section WHERE sid=?) ORDER BY dql.qid, dl.EndTime"),
            {uid, sid});
        while (cursor->Next()) {
            if (stop && stop->load())
                return false;
            const int qid = cursor->GetInt(0);
            asked = std::lower_bound(asked, qids.end(), qid);
            if (asked == qids.end() || *asked != qid)
                continue;
            out.try_emplace(out.end(), qid)->second.push_back(
                {cursor->GetInt64(1), cursor->GetInt(2), cursor->GetInt(3)});
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
    return !(stop && stop->load());
}

std::optional<int> RetentionAt(const RetentionPoints &points, qint64 t)
{
    const auto after = std::upper_bound(points.begin(), points.end(), t,
                                        [](qint64 time, const RetentionPoint &point) { return time < point.time; });
    if (after == points.begin())
        return std::nullopt;
    const RetentionPoint &point = *(after - 1);
    const int retention = zdb3::CalcRetention(point.level, point.rate, double(t - point.time) / zdb3::kSecondsPerDay);
    if (retention > 100)
        TracePrintf("rate over 100 : %7d, %10lld\n", retention, static_cast<long long>(t));
    else if (retention < 0)
        TracePrintf("rate under 0  : %7d, %10lld\n", retention, static_cast<long long>(t));
    return std::clamp(retention, 0, 100);
}

} // namespace RetentionHistory
