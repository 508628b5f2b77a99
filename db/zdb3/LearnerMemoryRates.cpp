/*
 * Walks all the learner's memory_rate rows through one cursor, building each MemoryRate with the
 * row's first column as qid and filling it with AssignRow.
 */
#include "db/zdb3/LearnerMemoryRates.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

bool ForEachLearnerMemoryRate(const sqliteplus::StatementPtr &handle, int uid, qint64 now,
                              const std::function<bool(const MemoryRate &)> &visit)
{
    try {
        sqliteplus::CursorPtr cursor = handle->Query(SqlFormatArgs(u"SELECT * FROM memory_rate WHERE uid=%d", uid));
        while (cursor->Next()) {
            MemoryRate rate(handle, cursor->GetInt(0), uid, now);
            rate.AssignRow(*cursor);
            // Stopping early still counts as success; any SqliteException, whether from the query
            // or from AssignRow on an unreadable row, is traced and gives false.
            if (!visit(rate))
                break;
        }
        return true;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
}

} // namespace zdb3
