#include "db/zdb3/Learners.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/KeyedSave.h"

#include <algorithm>

namespace zdb3 {

namespace {

// Every table that keeps a learner's uid. Deleting a learner keeps its memory rates and its
// profile row (smart-learning list, option file), so only a uid above all of these is free.
const QString kTablesWithUids[] = {QStringLiteral("user_info"), QStringLiteral("user_property"),
                                   QStringLiteral("memory_rate"), QStringLiteral("log_id"),
                                   QStringLiteral("question_log")};

// The highest uid any of those tables holds; 0 when none holds one. A table that does not
// exist yet (an older schema) holds none.
int HighestUidInUse(const sqliteplus::StatementPtr &handle)
{
    int highest = 0;
    for (const QString &table : kTablesWithUids)
        highest = std::max(highest, GetSqlIntNoThrow(handle, u"SELECT max(uid) FROM %s", table));
    return highest;
}

// The statements that delete a learner's records and row, child rows first: the runs' rows
// are found through the learner's log ids.
QStringList UserHistoryDeletions(int uid)
{
    const QString logIds = SqlFormatArgs(u"SELECT lid FROM log_id WHERE uid=%d", uid);
    return {
        SqlFormatArgs(u"DELETE FROM daily_question_log WHERE did in (SELECT did FROM daily_log WHERE lid in (%s))",
                      logIds),
        SqlFormatArgs(u"DELETE FROM daily_log WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM element_log WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM looped_questions WHERE lid in (%s)", logIds),
        SqlFormatArgs(u"DELETE FROM question_log WHERE uid=%d", uid),
        SqlFormatArgs(u"DELETE FROM log_id WHERE uid=%d", uid),
        SqlFormatArgs(u"DELETE FROM user_info WHERE uid=%d", uid),
    };
}

// Whether the statement last run changed exactly one row (rows changed by triggers aside).
bool ChangedOneRow(const sqliteplus::StatementPtr &handle)
{
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT changes()")) == 1;
}

} // namespace

int AddUser(const sqliteplus::StatementPtr &handle, const QString &name)
{
    const int uid = HighestUidInUse(handle) + 1;
    if (!ExecuteSql(handle, SqlFormatArgs(u"INSERT INTO user_info VALUES( %d, ? )", uid), {name}))
        return -1;
    return uid;
}

QString GetUserName(const sqliteplus::StatementPtr &handle, int uid)
{
    QString name;
    GetSqlString(handle, name, u"SELECT name FROM user_info WHERE uid=%d", uid);
    return name;
}

int GetUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name)
{
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT uid FROM user_info WHERE name=?"), {name});
}

bool FindUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name, std::optional<int> &uid)
{
    std::vector<int> uids;
    if (!QueryIntColumn(handle, uids, QStringLiteral("SELECT uid FROM user_info WHERE name=? LIMIT 1"), {name}))
        return false;
    uid = uids.empty() ? std::nullopt : std::optional<int>(uids.front());
    return true;
}

bool GetUserNames(const sqliteplus::StatementPtr &handle, QStringList &out)
{
    return ForEachRow(handle, QStringLiteral("SELECT name FROM user_info"), {}, [&out](const sqliteplus::SqliteCursor &row) {
        out.append(row.GetString(0));
        return true;
    });
}

bool GetUserIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out)
{
    return QueryIntColumn(handle, out, QStringLiteral("SELECT uid FROM user_info"));
}

bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name)
{
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE user_info SET name=? WHERE uid=%d", uid), {name});
}

bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid)
{
    return ExecuteAllOrNothing(handle, UserHistoryDeletions(uid));
}

bool RenameUserNamed(const sqliteplus::StatementPtr &handle, const QString &oldName, const QString &newName)
{
    const int uid = GetUserIdByName(handle, oldName);
    return uid >= 0 && RenameUser(handle, uid, newName) && ChangedOneRow(handle);
}

bool DeleteUserHistoryNamed(const sqliteplus::StatementPtr &handle, const QString &name)
{
    const int uid = GetUserIdByName(handle, name);
    if (uid < 0)
        return false;
    for (const QString &sql : UserHistoryDeletions(uid)) {
        if (!ExecuteSql(handle, sql))
            return false;
    }
    // The learner's own row is the last statement's.
    return ChangedOneRow(handle);
}

int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid)
{
    return GetSqlIntNoThrow(handle, u"SELECT lid FROM log_id WHERE uid=%d AND eid=%d AND mid=%d", uid, eid, mid);
}

bool HasLogId(const sqliteplus::StatementPtr &handle, int lid)
{
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM log_id WHERE lid=%d", lid) >= 1;
}

bool InsertLogId(const sqliteplus::StatementPtr &handle, int lid, int uid, int eid, int mid)
{
    return ExecuteSqlFormat(handle, u"INSERT INTO log_id VALUES(%d,%d,%d,%d)", lid, uid, eid, mid);
}

int NextLogId(const sqliteplus::StatementPtr &handle)
{
    return NextKey(handle, QStringLiteral("log_id"), QStringLiteral("lid"));
}

} // namespace zdb3
