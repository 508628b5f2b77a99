#include "app/learners/UserLookups.h"

#include "db/SqlRoutines.h"

#include <vector>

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

QStringList GetAllUserNames(const sqliteplus::StatementPtr &handle)
{
    std::vector<int> uids;
    QueryIntColumn(handle, uids, QStringLiteral("SELECT uid FROM user_info"));
    QStringList names;
    for (int uid : uids)
        names.append(GetUserName(handle, uid));
    return names;
}
