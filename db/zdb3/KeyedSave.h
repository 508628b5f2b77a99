#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

namespace zdb3 {

// Saves one record by its key: when countSql finds exactly one row, updateSql runs;
// otherwise upsertSql, an INSERT of the whole row that turns into the same update when the
// key exists after all. A count that failed or was ambiguous therefore never makes a
// second row for one key. The statement's result is returned. Both statements take the
// same bound values.
bool SaveByKeyCount(const sqliteplus::StatementPtr &handle, const QString &countSql, const QString &updateSql,
                    const QString &upsertSql, const sqliteplus::SqlParams &params = {});

// The same with the values bound: countSql takes keyParams, updateSql the values followed by
// the keys, upsertSql the keys followed by the values. The texts never change, so saving
// row after row compiles each once.
bool SaveByKeyCount(const sqliteplus::StatementPtr &handle, const QString &countSql, const QString &updateSql,
                    const QString &upsertSql, const sqliteplus::SqlParams &keyParams,
                    const sqliteplus::SqlParams &valueParams);

// Seconds as the records have always stored them: six decimals, so that sums read back
// stay the same whichever way the row was written.
QString StoredSeconds(double seconds);

// One past the largest key of the column. An empty table has no largest key; it starts at
// 0. -1 when rows exist but no next key could be read, or the table cannot be read at all.
// table and column are the program's own names, never outside text.
int NextKey(const sqliteplus::StatementPtr &handle, const QString &table, const QString &column);

} // namespace zdb3
