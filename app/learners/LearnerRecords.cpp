#include "app/learners/LearnerRecords.h"

#include "db/SqlRoutines.h"

bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name)
{
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE user_info SET name=? WHERE uid=%d", uid), {name});
}

bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid)
{
    const QString logIds = SqlFormatArgs(u"SELECT lid FROM log_id WHERE uid=%d", uid);
    // Child rows first: the runs' rows are found through the learner's log ids.
    const QString statements[] = {
        SqlFormatArgs(u"DELETE FROM daily_question_log WHERE did in (SELECT did FROM daily_log WHERE lid in (%s))",
                      logIds),
        SqlFormatArgs(u"DELETE FROM daily_log WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM element_log WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM looped_questions WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM question_log WHERE uid=%d", uid),
        SqlFormatArgs(u"DELETE FROM log_id WHERE uid=%d", uid),
        SqlFormatArgs(u"DELETE FROM user_info WHERE uid=%d", uid),
    };
    if (!BeginTransaction(handle))
        return false;
    for (const QString &statement : statements) {
        if (!ExecuteSql(handle, statement)) {
            RollbackTransaction(handle);
            return false;
        }
    }
    return CommitTransaction(handle);
}
