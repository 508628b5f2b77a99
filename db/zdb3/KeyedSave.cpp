#include "db/zdb3/KeyedSave.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool SaveByKeyCount(const sqliteplus::StatementPtr &handle, const QString &countSql, const QString &updateSql,
                    const QString &upsertSql)
{
    if (GetSqlIntNoThrowOf(handle, countSql) == 1)
        return ExecuteSql(handle, updateSql);
    return ExecuteSql(handle, upsertSql);
}

} // namespace zdb3
