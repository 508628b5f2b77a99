#pragma once

#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <functional>
#include <span>

// The questions the program asks of the questions of the study runs (table
// daily_question_log).
namespace zdb3 {

// A question's memory after a run that studied it: the run's end, the level and the rate
// the run saved.
struct LevelRecord
{
    int qid = 0;
    qint64 time = 0;
    int level = 0;
    int rate = 0;
};

// Gives each record of the learner's runs that saved a memory level for one of the
// questions, by qid and then time, to onRecord; reading stops when onRecord returns false.
// False when the query failed (traced) or the reading was stopped.
bool ReadLevelRecordsOf(const sqliteplus::StatementPtr &handle, int uid, std::span<const int> qids,
                        const std::function<bool(const LevelRecord &)> &onRecord);

// The same for the questions of set sid, in one query however large the set.
bool ReadLevelRecordsOfSet(const sqliteplus::StatementPtr &handle, int uid, int sid,
                           const std::function<bool(const LevelRecord &)> &onRecord);

} // namespace zdb3
