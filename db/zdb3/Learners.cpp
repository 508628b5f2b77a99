#include "db/zdb3/Learners.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

int AddUser(const sqliteplus::StatementPtr &handle, const QString &name)
{
    if (!ExecuteSqlFormat(handle, u"INSERT INTO user_info VALUES( NULL, '%s' )", EscapeSqlQuotes(name)))
        return -1;
    return handle->GetConnection()->LastInsertRowId();
}

int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid)
{
    return GetSqlIntNoThrow(handle, u"SELECT lid FROM log_id WHERE uid=%d AND eid=%d AND mid=%d", uid, eid, mid);
}

} // namespace zdb3
