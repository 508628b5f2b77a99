#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/MemoryRate.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The questions the program asks of the learners' forgetting-curve states (table
// memory_rate) beyond a single question's row.
namespace zdb3 {

// The times a question reached levels 1 to 10 (0 when never).
using LevelTimes = std::array<qint64, 10>;

// The learner's states of the questions of set sid, each as of now. Throws the database's
// exception when the query fails or a row cannot be read.
std::vector<std::shared_ptr<MemoryRate>> LoadSetMemoryRates(const sqliteplus::StatementPtr &handle, int uid, int sid,
                                                            qint64 now);

// Gives the level and level times of each of the learner's states of set sid's questions to
// onRow; reading stops when onRow returns false. False when the query failed (traced) or the
// reading was stopped.
bool ReadSetLevelTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                       const std::function<bool(int level, const LevelTimes &times)> &onRow);

// Gives the level of each of the learner's states of set sid's questions to onLevel. What was
// read before a failure is given; the failure is traced.
void ReadSetLevels(const sqliteplus::StatementPtr &handle, int uid, int sid, const std::function<void(int level)> &onLevel);

// Appends the set's questions the learner has a state of, by level.
bool GetQuestionIdsByLevel(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int uid, int sid,
                           bool ascending);

// The number of the learner's states of the question (0 or 1); -1 when the query fails.
int CountMemoryRates(const sqliteplus::StatementPtr &handle, int qid, int uid);

} // namespace zdb3
