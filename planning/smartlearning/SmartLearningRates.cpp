#include "planning/smartlearning/SmartLearningRates.h"

#include "db/SqlFormat.h"
#include "db/sqliteplus/SqliteCursor.h"

std::vector<MemoryRatePtr> ReadListMemoryRates(const sqliteplus::StatementPtr &handle, int uid, int sid,
                                               qint64 now)
{
    // The list is named by a subquery: its ids are never spelt out into the statement,
    // however long the list is.
    std::vector<MemoryRatePtr> rates;
    sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(
        u"SELECT * FROM memory_rate WHERE uid=%d AND qid IN  (SELECT qid FROM section WHERE sid=%d)", uid, sid));
    while (cursor->Next()) {
        auto rate = std::make_shared<zdb3::MemoryRate>(handle, cursor->GetInt(0), uid, now);
        rate->AssignRow(*cursor);
        rates.push_back(std::move(rate));
    }
    return rates;
}

void ReadListLastStudyTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                            const SmartLearningRateMap &rates)
{
    for (const auto &entry : rates)
        entry.second->SetLastStudyTime(0);
    sqliteplus::CursorPtr cursor = handle->Query(
        SqlFormatArgs(u"SELECT qid, max(LastStudyTime) FROM question_log WHERE qid IN (SELECT qid FROM section"
                      u" WHERE sid=%d) AND uid=%d GROUP BY qid ORDER BY qid",
                      sid, uid));
    while (cursor->Next()) {
        auto found = rates.find(cursor->GetInt(0));
        // A history whose times are all missing has no maximum: no answer time either.
        if (found != rates.end() && !cursor->IsNull(1))
            found->second->SetLastStudyTime(cursor->GetInt64(1));
    }
}

SmartLearningRateMap MakeRateMap(const std::vector<MemoryRatePtr> &rates)
{
    SmartLearningRateMap map;
    for (const MemoryRatePtr &rate : rates)
        map.emplace_hint(map.end(), rate->GetQid(), rate);
    return map;
}

SmartLearningRateMap LoadSmartLearningRateMap(const sqliteplus::StatementPtr &handle, int uid, int sid, qint64 now)
{
    SmartLearningRateMap map = MakeRateMap(ReadListMemoryRates(handle, uid, sid, now));
    ReadListLastStudyTimes(handle, uid, sid, map);
    return map;
}
