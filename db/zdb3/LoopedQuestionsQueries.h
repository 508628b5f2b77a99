#pragma once

#include "db/sqliteplus/Statement.h"

#include <vector>

// The questions the program asks of the questions already asked in the current pass through
// a set (table looped_questions), by log id.
namespace zdb3 {

// Records the question as asked in the current pass. The caller holds the transaction.
bool InsertLoopedQuestion(const sqliteplus::StatementPtr &handle, int lid, int qid);

// The number of rows of the log id; -1 when the query fails.
int CountLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid);

// Forgets the current pass of the log id.
bool DeleteLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid);

// Appends the questions of the log id's set not yet asked in the current pass, in the set's
// table order; false when the query fails.
bool GetQuestionIdsNotLooped(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int lid);

} // namespace zdb3
