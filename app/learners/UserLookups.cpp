#include "app/learners/UserLookups.h"

#include "db/zdb3/Learners.h"

#include <vector>

QString GetUserName(const sqliteplus::StatementPtr &handle, int uid)
{
    return zdb3::GetUserName(handle, uid);
}

int GetUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name)
{
    return zdb3::GetUserIdByName(handle, name);
}

QStringList GetAllUserNames(const sqliteplus::StatementPtr &handle)
{
    std::vector<int> uids;
    zdb3::GetUserIds(handle, uids);
    QStringList names;
    for (int uid : uids)
        names.append(zdb3::GetUserName(handle, uid));
    return names;
}
