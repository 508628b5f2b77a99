#pragma once

#include "db/sqliteplus/Statement.h"

namespace zdb3 {

// The learner's smart-learning list: the set "1" in the learner's folder "user<uid>" in
// the root folder "SmartLearning", named in the learner's profile row. Made on first use,
// also for a learner whose profile row exists but names no list yet. Throws the QString of
// a failed folder lookup when the learner's folder cannot be made.
int GetOrCreateSmartLearningSection(const sqliteplus::StatementPtr &handle, int uid);

} // namespace zdb3
