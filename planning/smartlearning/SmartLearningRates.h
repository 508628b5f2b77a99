#pragma once

#include "db/zdb3/MemoryRate.h"

#include <map>
#include <memory>
#include <vector>

// The learner's memory rates of the questions of a smart-learning list, read in a few
// queries over the whole list instead of one query per question.

using MemoryRatePtr = std::shared_ptr<zdb3::MemoryRate>;

// A rate per studied question of the list, by qid: made by the choice and kept by the page
// for its list and its sorts. Each rate answers for the now it was read with.
using SmartLearningRateMap = std::map<int, MemoryRatePtr>;

// The learner's rates of the questions of list sid (the studied ones), in the order the
// database gives them. Throws the database layer's exception.
std::vector<MemoryRatePtr> ReadListMemoryRates(const sqliteplus::StatementPtr &handle, int uid, int sid,
                                               qint64 now);

// Gives every rate of the map its latest answer over all study modes (0 when none), read
// in one query over the list's history. Throws the database layer's exception.
void ReadListLastStudyTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                            const SmartLearningRateMap &rates);

SmartLearningRateMap MakeRateMap(const std::vector<MemoryRatePtr> &rates);

// The map with every latest answer read, as the page's sorts by retention and next
// level-up need it. Throws the database layer's exception.
SmartLearningRateMap LoadSmartLearningRateMap(const sqliteplus::StatementPtr &handle, int uid, int sid, qint64 now);
