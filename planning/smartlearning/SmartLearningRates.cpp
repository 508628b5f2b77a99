/*
 * Builds the per-question rate map of list sid in two database passes. The rates are loaded as a
 * vector and indexed by qid. Then each entry's last study time is reset to 0 and filled from one
 * query over the study history. ReadListLastStudyTimes only updates qids already in the map, so
 * LoadSmartLearningRateMap must build the map first.
 */
#include "planning/smartlearning/SmartLearningRates.h"

#include "db/zdb3/MemoryRateQueries.h"
#include "db/zdb3/QuestionLogQueries.h"

std::vector<MemoryRatePtr> ReadListMemoryRates(const sqliteplus::StatementPtr &handle, int uid, int sid,
                                               qint64 now)
{
    return zdb3::LoadSetMemoryRates(handle, uid, sid, now);
}

void ReadListLastStudyTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                            const SmartLearningRateMap &rates)
{
    // The reset makes a question with no answer in the history read 0 instead of a time left on
    // the shared rate object from an earlier call.
    for (const auto &entry : rates)
        entry.second->SetLastStudyTime(0);
    zdb3::ReadLatestStudyTimes(handle, uid, sid, [&rates](int qid, qint64 time) {
        auto found = rates.find(qid);
        if (found != rates.end())
            found->second->SetLastStudyTime(time);
    });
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
