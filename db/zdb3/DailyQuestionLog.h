#pragma once

#include "db/sqliteplus/Statement.h"

namespace zdb3 {

// One question of one run: its counts, answer time and its memory state after the run.
struct DailyQuestionLog
{
    // False when there is no row or the query fails (the two unstored times stay as they are).
    bool Load(const sqliteplus::StatementPtr &handle, int did, int qid);
    bool Save(const sqliteplus::StatementPtr &handle, int did, int qid) const;

    int nc1 = 0;
    int ni1 = 0;
    int nc2 = 0;
    int ni2 = 0;
    double ReplySec = 0;
    // Not stored: the run writer copies them into the question's history.
    qint64 LastStudyTime = 0;
    qint64 LastMistakeTimeOnFirstReply = 0;
    int ext1 = 0; // memory level after the run
    int ext2 = 0; // memory rate after the run
};

} // namespace zdb3
