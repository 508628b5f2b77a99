#include "db/zdb3/Learners.h"

#include "db/SqlRoutines.h"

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

} // namespace

int AddUser(const sqliteplus::StatementPtr &handle, const QString &name)
{
    const int uid = HighestUidInUse(handle) + 1;
    if (!ExecuteSql(handle, SqlFormatArgs(u"INSERT INTO user_info VALUES( %d, ? )", uid), {name}))
        return -1;
    return uid;
}

int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid)
{
    return GetSqlIntNoThrow(handle, u"SELECT lid FROM log_id WHERE uid=%d AND eid=%d AND mid=%d", uid, eid, mid);
}

bool GetUserIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out)
{
    return QueryIntColumn(handle, out, QStringLiteral("SELECT uid FROM user_info"));
}

} // namespace zdb3
