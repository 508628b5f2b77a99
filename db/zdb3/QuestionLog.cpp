#include "db/zdb3/QuestionLog.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/KeyedSave.h"

namespace zdb3 {

QuestionLog::QuestionLog(sqliteplus::StatementPtr handle, int qid, int uid, int mid)
    : handle_(std::move(handle)), qid_(qid), uid_(uid), mid_(mid)
{
}

bool QuestionLog::Load()
{
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(
            SqlFormatArgs(u"SELECT * from question_log WHERE qid=%d AND uid=%d AND mid=%d", qid_, uid_, mid_));
        if (!cursor->Next())
            return false;
        QuestionLog read = *this;
        int *counts[] = {&read.nc1, &read.ni1, &read.nc2, &read.ni2, &read.nc1pm, &read.ni1pm, &read.nc2pm, &read.ni2pm};
        int column = 3;
        for (int *count : counts)
            *count = cursor->GetInt(column++);
        read.LastStudyTime = cursor->GetInt64(11);
        read.LastMistakeTimeOnFirstReply = cursor->GetInt64(12);
        read.ReplySec = cursor->GetDouble(13);
        *this = read;
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool QuestionLog::Save() const
{
    return SaveByKeyCount(
        handle_, SqlFormatArgs(u"SELECT count(*) FROM question_log WHERE qid=%d AND uid=%d AND mid=%d", qid_, uid_, mid_),
        SqlFormatArgs(u"UPDATE question_log SET nc1=%d, ni1=%d, nc2=%d, ni2=%d, nc1pm=%d, ni1pm=%d, nc2pm=%d, ni2pm=%d,"
                      u" LastStudyTime=%d, LastMistakeTimeOnFirstReply=%d, ReplySec=%lf WHERE qid=%d AND uid=%d AND mid=%d",
                      nc1, ni1, nc2, ni2, nc1pm, ni1pm, nc2pm, ni2pm, LastStudyTime, LastMistakeTimeOnFirstReply, ReplySec,
                      qid_, uid_, mid_),
        SqlFormatArgs(u"INSERT INTO question_log VALUES( %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %lf, '', '' )"
                      u" ON CONFLICT(qid, uid, mid) DO UPDATE SET nc1=excluded.nc1, ni1=excluded.ni1, nc2=excluded.nc2,"
                      u" ni2=excluded.ni2, nc1pm=excluded.nc1pm, ni1pm=excluded.ni1pm, nc2pm=excluded.nc2pm,"
                      u" ni2pm=excluded.ni2pm, LastStudyTime=excluded.LastStudyTime,"
                      u" LastMistakeTimeOnFirstReply=excluded.LastMistakeTimeOnFirstReply, ReplySec=excluded.ReplySec",
                      qid_, uid_, mid_, nc1, ni1, nc2, ni2, nc1pm, ni1pm, nc2pm, ni2pm, LastStudyTime,
                      LastMistakeTimeOnFirstReply, ReplySec));
}

} // namespace zdb3
