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

} // namespace zdb3
