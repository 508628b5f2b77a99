#pragma once

#include "db/sqliteplus/Statement.h"

namespace zdb3 {

// A learner's history of one question in one study mode. Loaded all at once, not column
// by column. The learner's corrections (the *pm counts) are added to the counts wherever
// a count is shown or judged.
class QuestionLog
{
public:
    // Everything 0; nothing is read until Load.
    QuestionLog(sqliteplus::StatementPtr handle, int qid, int uid, int mid);

    // False, fields unchanged, when there is no row or the query fails.
    bool Load();
    bool Save() const;

    int GetQid() const { return qid_; }
    int GetUid() const { return uid_; }
    int GetMid() const { return mid_; }

    int nc1 = 0;
    int ni1 = 0;
    int nc2 = 0;
    int ni2 = 0;
    int nc1pm = 0;
    int ni1pm = 0;
    int nc2pm = 0;
    int ni2pm = 0;
    qint64 LastStudyTime = 0;
    qint64 LastMistakeTimeOnFirstReply = 0;
    double ReplySec = 0;

private:
    sqliteplus::StatementPtr handle_;
    int qid_;
    int uid_;
    int mid_;
};

inline QuestionLog LoadQuestionLog(const sqliteplus::StatementPtr &handle, int qid, int uid, int mid)
{
    return QuestionLog(handle, qid, uid, mid);
}

} // namespace zdb3
