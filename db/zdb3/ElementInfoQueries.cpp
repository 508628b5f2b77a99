/*
 * Reads and updates element_info rows outside the per-property objects, all with bound parameters.
 * Each function turns a thrown exception into a traced false, so callers see only the return
 * value. The whole-row and tree readers catch any std::exception, while the other two catch only
 * SqliteException.
 */
#include "db/zdb3/ElementInfoQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"

namespace zdb3 {

bool ReadElementInfoRow(const StatementPtr &handle, int eid, ElementInfoRow &out)
{
    try {
        sqliteplus::CursorPtr row = handle->Query(
            QStringLiteral("SELECT name, author, writer, description, ctime, utime FROM element_info WHERE eid=?"),
            {eid});
        if (!row->Next())
            return false;
        out.name = row->GetString(0);
        out.author = row->GetString(1);
        out.writer = row->GetString(2);
        out.description = row->GetString(3);
        // GetInt64 throws on NULL, so NULL times are checked first and read as 0. GetString gives
        // the empty text for NULL, so the text columns need no check.
        out.ctime = row->IsNull(4) ? 0 : row->GetInt64(4);
        out.utime = row->IsNull(5) ? 0 : row->GetInt64(5);
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

bool SetAuthorAndWriter(const StatementPtr &handle, int eid, const QString &author, const QString &writer)
{
    try {
        // An eid with no row updates nothing and still returns true.
        handle->Execute(QStringLiteral("UPDATE element_info SET author = ?, writer = ? WHERE eid = ?"),
                        {author, writer, eid});
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

bool FindSectionByName(const StatementPtr &handle, int fid, const QString &name, int &sid)
{
    // A folder of the same name is no set.
    try {
        // The join keeps only elements directly in folder fid. The type filter skips a folder of
        // the same name, and ORDER BY eid makes the lowest eid the one found.
        sqliteplus::CursorPtr cursor = handle->Query(
            QStringLiteral("SELECT e.eid FROM element_info e JOIN folder f ON f.eid = e.eid "
                           "WHERE f.fid = ? AND e.name = ? AND e.type IN (?, ?) ORDER BY e.eid"),
            {fid, name, kEditorSectionType, kProgramSectionType});
        // No match sets sid to -1 and still returns true. A failed query returns false before sid
        // is assigned.
        sid = cursor->Next() ? cursor->GetInt(0) : -1;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

bool ReadNamedTreeRows(const StatementPtr &handle, const std::function<void(NamedTreeRow &row)> &each)
{
    try {
        // The comma join skips elements that lack a folder row.
        sqliteplus::CursorPtr cursor =
            handle->Query(QStringLiteral("SELECT e.eid, type, name, f.fid FROM element_info as e, folder as f "
                                         "WHERE e.eid = f.eid ORDER BY name"));
        while (cursor->Next()) {
            NamedTreeRow row{cursor->GetInt(0), cursor->GetInt(1), cursor->GetString(2), cursor->GetInt(3)};
            // Each row is built afresh and passed by non-const reference, so the callback may
            // change or move it. A std::exception thrown by the callback also ends the read as a
            // traced false.
            each(row);
        }
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return false;
    }
    return true;
}

} // namespace zdb3
