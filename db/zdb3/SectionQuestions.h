#pragma once

#include "db/zdb3/Question.h"

#include <vector>

namespace zdb3 {

// The questions of set sid in the set's order, every column already read, in one query:
// the fast way to go through a whole set. Each question behaves as one made by
// LoadQuestion whose columns have all been read. False when the query fails, keeping the
// questions read before the failure.
bool LoadSectionQuestions(const StatementPtr &handle, std::vector<Question> &out, int sid);

} // namespace zdb3
