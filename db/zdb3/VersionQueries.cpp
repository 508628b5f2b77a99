/*
 * Reads and writes the version and subversion of the version table.
 */
#include "db/zdb3/VersionQueries.h"

#include "db/SqlRoutines.h"

#include <algorithm>

namespace zdb3 {

int ReadSchemaVersionNumber(const sqliteplus::StatementPtr &handle)
{
    // The value is widened to qint64 before the ×10, so a huge stored version cannot overflow int;
    // when both parts fail, the result is -1×10 + -1 = -11.
    const qint64 number = qint64(GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT version FROM version"))) * 10
                          + GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT subversion FROM version"));
    return int(std::clamp<qint64>(number, -1000, 1000000));
}

bool StoreSchemaVersion(const sqliteplus::StatementPtr &handle, SchemaVersion version)
{
    return ExecuteSqlFormat(handle, u"UPDATE version SET version=%d, subversion=%d", version.version,
                            version.subversion);
}

} // namespace zdb3
