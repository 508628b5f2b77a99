/*
 * Reads and writes one question_log row, keyed by the qid, uid and mid given at construction. Load
 * fills the public counts, times and reply seconds from a single SELECT. Save passes the key and
 * those values to SaveByKeyCount, together with a count query, an UPDATE and an INSERT that
 * updates on a key conflict.
 */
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
            QStringLiteral("SELECT * from question_log WHERE qid=? AND uid=? AND mid=?"), {qid_, uid_, mid_});
        if (!cursor->Next())
            return false;
        // The columns are read into a copy and assigned back only after every read succeeds, so an
        // exception partway through leaves this object as it was.
        QuestionLog read = *this;
        // Columns 3 to 10 are taken as the eight counts in this order, so the array's order must
        // match the table's column order; 11 to 13 follow it.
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
    // ReplySec is passed through StoredSeconds before binding; the counts and times are bound as
    // they are.
    return SaveByKeyCount(
        handle_, QStringLiteral("SELECT count(*) FROM question_log WHERE qid=? AND uid=? AND mid=?"),
        QStringLiteral("UPDATE question_log SET nc1=?, ni1=?, nc2=?, ni2=?, nc1pm=?, ni1pm=?, nc2pm=?, ni2pm=?,"
                       " LastStudyTime=?, LastMistakeTimeOnFirstReply=?, ReplySec=? WHERE qid=? AND uid=? AND mid=?"),
        QStringLiteral("INSERT INTO question_log VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')"
                       " ON CONFLICT(qid, uid, mid) DO UPDATE SET nc1=excluded.nc1, ni1=excluded.ni1, nc2=excluded.nc2,"
                       " ni2=excluded.ni2, nc1pm=excluded.nc1pm, ni1pm=excluded.ni1pm, nc2pm=excluded.nc2pm,"
                       " ni2pm=excluded.ni2pm, LastStudyTime=excluded.LastStudyTime,"
                       " LastMistakeTimeOnFirstReply=excluded.LastMistakeTimeOnFirstReply, ReplySec=excluded.ReplySec"),
        {qid_, uid_, mid_},
        {nc1, ni1, nc2, ni2, nc1pm, ni1pm, nc2pm, ni2pm, LastStudyTime, LastMistakeTimeOnFirstReply, StoredSeconds(ReplySec)});
}

} // namespace zdb3
