/*
 * Shared helpers for the record classes: writing one row by its key through a count and then an
 * update or an upsert, formatting seconds for storage, and choosing the next integer key.
 */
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

bool SaveByKeyCount(const sqliteplus::StatementPtr &handle, const QString &countSql, const QString &updateSql,
                    const QString &upsertSql, const sqliteplus::SqlParams &keyParams,
                    const sqliteplus::SqlParams &valueParams)
{
    // Placeholders are bound in text order: the UPDATE names its SET values before its WHERE keys,
    // while the INSERT lists the key columns first.
    if (GetSqlIntNoThrowOf(handle, countSql, keyParams) == 1)
        return ExecuteSql(handle, updateSql, valueParams + keyParams);
    return ExecuteSql(handle, upsertSql, keyParams + valueParams);
}

QString StoredSeconds(double seconds)
{
    return QString::number(seconds, 'f', 6);
}

int NextKey(const sqliteplus::StatementPtr &handle, const QString &table, const QString &column)
{
    const int next = GetSqlIntNoThrow(handle, u"SELECT max(%s)+1 FROM %s", column, table);
    if (next >= 0)
        return next;
    // When no non-negative max+1 comes back, the row count tells an empty table, which starts at
    // 0, from one that cannot be read.
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM %s", table) == 0 ? 0 : -1;
}

} // namespace zdb3
