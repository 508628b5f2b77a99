/*
 * Reads one learner's memory_rate rows for the questions of one set, picking them through a
 * subquery on section. Each reader hands back a different cut of those rows: whole MemoryRate
 * objects, levels with their ten times, levels alone, or question ids ordered by level, plus a
 * count for one question.
 */
#include "db/zdb3/MemoryRateQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"

namespace zdb3 {

std::vector<std::shared_ptr<MemoryRate>> LoadSetMemoryRates(const sqliteplus::StatementPtr &handle, int uid, int sid,
                                                            qint64 now)
{
    // The set is named by a subquery: its ids are never spelt out into the statement,
    // however long the set is.
    std::vector<std::shared_ptr<MemoryRate>> rates;
    // Nothing here catches: a failed query or an unreadable row throws out of this function, and
    // no rates are returned.
    sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(
        u"SELECT * FROM memory_rate WHERE uid=%d AND qid IN  (SELECT qid FROM section WHERE sid=%d)", uid, sid));
    while (cursor->Next()) {
        // Column 0 is qid; uid and now come from the caller.
        auto rate = std::make_shared<MemoryRate>(handle, cursor->GetInt(0), uid, now);
        rate->AssignRow(*cursor);
        rates.push_back(std::move(rate));
    }
    return rates;
}

bool ReadSetLevelTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                       const std::function<bool(int level, const LevelTimes &times)> &onRow)
{
    // One array is reused for every row, and onRow sees it refilled on the next row, so any value
    // kept beyond the call must be copied.
    LevelTimes times;
    return ForEachRow(handle,
                      SqlFormatArgs(u"SELECT qid, level, l1_time, l2_time, l3_time, l4_time, l5_time, l6_time, "
                                    u"l7_time, l8_time, l9_time, l10_time FROM memory_rate WHERE uid=%d AND qid IN "
                                    u"(SELECT qid FROM section WHERE sid=%d)",
                                    uid, sid),
                      {}, [&](const sqliteplus::SqliteCursor &row) {
                          for (size_t e = 0; e < times.size(); ++e)
                              times[e] = row.GetInt64(2 + int(e));
                          // onRow's result becomes the row callback's result.
                          return onRow(row.GetInt(1), times);
                      });
}

void ReadSetLevels(const sqliteplus::StatementPtr &handle, int uid, int sid, const std::function<void(int level)> &onLevel)
{
    // ForEachRow's result is dropped, so a failed query looks the same as a set with no rows.
    ForEachRow(handle,
               SqlFormatArgs(u"SELECT level FROM memory_rate WHERE qid IN (SELECT qid FROM section WHERE sid=%d) AND uid=%d",
                             sid, uid),
               {}, [&onLevel](const sqliteplus::SqliteCursor &row) {
                   onLevel(row.GetInt(0));
                   return true;
               });
}

bool GetQuestionIdsByLevel(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int uid, int sid,
                           bool ascending)
{
    // Only one of the two fixed words is put into the text; rows of equal level come in no order
    // that the statement fixes.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM memory_rate WHERE uid=%d AND qid IN  (SELECT qid FROM section WHERE sid=%d)"
                         u" ORDER BY level %s",
                         uid, sid, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

int CountMemoryRates(const sqliteplus::StatementPtr &handle, int qid, int uid)
{
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM memory_rate WHERE qid=%d AND uid=%d", qid, uid);
}

} // namespace zdb3
