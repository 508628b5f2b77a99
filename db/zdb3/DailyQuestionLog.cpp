/*
 * Reads and writes one question row of a run in daily_question_log, keyed by did and qid. Load
 * copies counts, answer time and memory state from columns 2 to 8 into a copy and assigns it only
 * after every read succeeded. Save hands the key and the seven stored values to SaveByKeyCount.
 */
#include "db/zdb3/DailyQuestionLog.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/KeyedSave.h"

namespace zdb3 {

bool DailyQuestionLog::Load(const sqliteplus::StatementPtr &handle, int did, int qid)
{
    try {
        sqliteplus::CursorPtr cursor =
            handle->Query(SqlFormatArgs(u"SELECT * from daily_question_log WHERE did=%d AND qid=%d", did, qid));
        if (!cursor->Next())
            return false;
        // The copy keeps the two unstored times. If any column read throws, the object stays
        // exactly as it was.
        DailyQuestionLog read = *this;
        read.nc1 = cursor->GetInt(2);
        read.ni1 = cursor->GetInt(3);
        read.nc2 = cursor->GetInt(4);
        read.ni2 = cursor->GetInt(5);
        read.ReplySec = cursor->GetDouble(6);
        // An empty text in ext1 reads as 0, the way atoi reads it, while a NULL throws and makes
        // Load return false.
        read.ext1 = cursor->GetInt(7);
        read.ext2 = cursor->GetInt(8);
        *this = read;
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool DailyQuestionLog::Save(const sqliteplus::StatementPtr &handle, int did, int qid) const
{
    // ReplySec goes through StoredSeconds before it is bound. ON CONFLICT makes the insert
    // overwrite an existing (did, qid) row with the same values the UPDATE would write.
    return SaveByKeyCount(
        handle, QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=? AND qid=?"),
        QStringLiteral("UPDATE daily_question_log SET nc1=?, ni1=?, nc2=?, ni2=?, ReplySec=?, ext1=?, ext2=?"
                       " WHERE did=? AND qid=?"),
        QStringLiteral("INSERT INTO daily_question_log VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT(did, qid) DO UPDATE SET nc1=excluded.nc1, ni1=excluded.ni1, nc2=excluded.nc2,"
                       " ni2=excluded.ni2, ReplySec=excluded.ReplySec, ext1=excluded.ext1, ext2=excluded.ext2"),
        {did, qid}, {nc1, ni1, nc2, ni2, StoredSeconds(ReplySec), ext1, ext2});
}

} // namespace zdb3
