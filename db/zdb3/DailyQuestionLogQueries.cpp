#include "db/zdb3/DailyQuestionLogQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

namespace {

bool PassRecords(const sqliteplus::CursorPtr &cursor, const std::function<bool(const LevelRecord &)> &onRecord)
{
    while (cursor->Next()) {
        if (!onRecord({cursor->GetInt(0), cursor->GetInt64(1), cursor->GetInt(2), cursor->GetInt(3)}))
            return false;
    }
    return true;
}

} // namespace

bool ReadLevelRecordsOf(const sqliteplus::StatementPtr &handle, int uid, std::span<const int> qids,
                        const std::function<bool(const LevelRecord &)> &onRecord)
{
    try {
        return PassRecords(
            handle->Query(
                QStringLiteral(
                    "SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql, daily_log AS dl "
                    "WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN (SELECT lid FROM log_id "
                    "WHERE uid=?) AND dql.qid IN (SELECT value FROM json_each(?)) ORDER BY dql.qid, dl.EndTime"),
                {uid, JsonArray(qids)}),
            onRecord);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

bool ReadLevelRecordsOfSet(const sqliteplus::StatementPtr &handle, int uid, int sid,
                           const std::function<bool(const LevelRecord &)> &onRecord)
{
    try {
        return PassRecords(
            handle->Query(
                QStringLiteral(
                    "SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql, daily_log AS dl "
                    "WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN (SELECT lid FROM log_id "
                    "WHERE uid=?) AND dql.qid IN (SELECT qid FROM section WHERE sid=?) ORDER BY dql.qid, dl.EndTime"),
                {uid, sid}),
            onRecord);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

} // namespace zdb3
