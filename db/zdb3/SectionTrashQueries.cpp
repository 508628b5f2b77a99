#include "db/zdb3/SectionTrashQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

bool ReadTrashEntries(const StatementPtr &handle, std::vector<TrashEntry> &out)
{
    out.clear();
    try {
        sqliteplus::CursorPtr cursor = handle->Query(QStringLiteral(
            "SELECT t.sid, t.qid, t.delete_date FROM section_trash t JOIN "
            "(SELECT sid, min(rowid) AS first FROM section_trash GROUP BY sid) f ON f.sid = t.sid "
            "ORDER BY f.first, t.rowid"));
        while (cursor->Next())
            out.push_back({cursor->GetInt(0), cursor->GetInt(1), cursor->IsNull(2) ? -1 : cursor->GetInt64(2)});
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        out.clear();
        return false;
    }
    return true;
}

bool DeleteTrashEntry(const StatementPtr &handle, int sid, int qid)
{
    return ExecuteSqlFormat(handle, u"DELETE FROM section_trash WHERE sid=%d AND qid=%d", sid, qid);
}

} // namespace zdb3
