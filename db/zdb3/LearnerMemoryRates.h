#pragma once

#include "db/zdb3/MemoryRate.h"

#include <functional>

namespace zdb3 {

// Calls visit with the memory rate of every question the learner has one for, all read in
// one query (a row per question would be a query per question); visit returns false to stop.
// Each rate behaves as one made for the question and loaded. False when the query fails.
bool ForEachLearnerMemoryRate(const sqliteplus::StatementPtr &handle, int uid, qint64 now,
                              const std::function<bool(const MemoryRate &)> &visit);

} // namespace zdb3
