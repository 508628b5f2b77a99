/*
 * Reads each question's history of level and rate into a map by qid, either in batches of
 * questions (Read) or from one query over the list filtered to the asked qids (ReadList), and
 * evaluates the retention at a time from the latest point at or before it.
 */
#include "planning/smartlearning/RetentionHistory.h"

#include "db/zdb3/DailyQuestionLogQueries.h"
#include "db/zdb3/ForgettingCurve.h"
#include "platform/Trace.h"

#include <algorithm>
#include <span>

namespace RetentionHistory {

bool Read(const sqliteplus::StatementPtr &handle, int uid, const std::vector<int> &qids,
          std::map<int, RetentionPoints> &out, const std::function<bool(int done)> &progress)
{
    // With 650 qids the batches are 0..299, 300..599 and 600..649, and progress hears 300, 600 and
    // 650.
    for (size_t first = 0; first < qids.size(); first += kBatchSize) {
        const size_t end = std::min(qids.size(), first + kBatchSize);
        const bool read = zdb3::ReadLevelRecordsOf(handle, uid, std::span<const int>(qids).subspan(first, end - first),
                                                   [&out](const zdb3::LevelRecord &record) {
                                                       // Points are appended in the order the query gives
                                                       // them; RetentionAt relies on them ascending in
                                                       // time.
                                                       out[record.qid].push_back({record.time, record.level, record.rate});
                                                       return true;
                                                   });
        if (!read)
            return false;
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
    const bool read = zdb3::ReadLevelRecordsOfSet(handle, uid, sid, [&](const zdb3::LevelRecord &record) {
        if (stop && stop->load())
            return false;
        // The search starts at the last match, so qids must be ascending and the walk passes over
        // qids once; rows of questions not asked for are skipped.
        asked = std::lower_bound(asked, qids.end(), record.qid);
        if (asked != qids.end() && *asked == record.qid)
            out.try_emplace(out.end(), record.qid)->second.push_back({record.time, record.level, record.rate});
        return true;
    });
    if (!read)
        return false;
    return !(stop && stop->load());
}

std::optional<int> RetentionAt(const RetentionPoints &points, qint64 t)
{
    const auto after = std::upper_bound(points.begin(), points.end(), t,
                                        [](qint64 time, const RetentionPoint &point) { return time < point.time; });
    // upper_bound finds the first point later than t, so the one before it is the latest at or
    // before t: with points at 100 and 200, t = 150 uses the point at 100, and t = 200 uses the
    // point at 200 with no elapsed time.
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
