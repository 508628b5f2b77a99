#pragma once

#include "db/zdb3/Question.h"

#include <functional>
#include <vector>

// Reading a whole question set in one query, every column of each question read at once:
// the fast way through a set. Each question behaves as one made by LoadQuestion whose
// columns have all been read; a set row whose question is gone gives an empty question.
namespace zdb3 {

// Calls visit with each question of set sid in the set's order; visit returns false to
// stop early. Only one question is held at a time, so a large set costs no memory: the way
// for passes over a whole set. False when the query fails.
bool ForEachSectionQuestion(const StatementPtr &handle, int sid,
                            const std::function<bool(const Question &)> &visit);

// Appends the questions of set sid to out in the set's order, for callers that keep them.
// False when the query fails, keeping the questions read before the failure.
bool LoadSectionQuestions(const StatementPtr &handle, std::vector<Question> &out, int sid);

} // namespace zdb3
