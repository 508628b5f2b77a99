#include "db/zdb3/KeyedSave.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool SaveByKeyCount(const sqliteplus::StatementPtr &handle, const QString &countSql, const QString &updateSql,
                    const QString &upsertSql, const sqliteplus::SqlParams &params)
{
    if (GetSqlIntNoThrowOf(handle, countSql) == 1)
        return ExecuteSql(handle, updateSql, params);
    return ExecuteSql(handle, upsertSql, params);
}

} // namespace zdb3
