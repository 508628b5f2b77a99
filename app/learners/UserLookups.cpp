/*
 * Collects learner names by reading every learner id first, then looking up each id's name in that
 * order.
 */
#include "app/learners/UserLookups.h"

#include "db/zdb3/Learners.h"

#include <vector>

QStringList GetAllUserNames(const sqliteplus::StatementPtr &handle)
{
    std::vector<int> uids;
    zdb3::GetUserIds(handle, uids);
    QStringList names;
    for (int uid : uids)
        names.append(zdb3::GetUserName(handle, uid));
    return names;
}
