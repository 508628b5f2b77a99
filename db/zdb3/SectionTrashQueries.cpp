/*
 * Thin queries on section_trash built on the shared SQL routines: reading every row in arrival
 * order, listing one set's trashed question ids, and deleting or counting the rows of one
 * question.
 */
#include "db/zdb3/SectionTrashQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"

namespace zdb3 {

bool ReadTrashEntries(const StatementPtr &handle, std::vector<TrashEntry> &out)
{
    out.clear();
    // The subquery gives each sid the smallest rowid among its rows, and sorting on that and then
    // on rowid groups the rows set by set. For example, rowids 1 (sid 5), 2 (sid 3) and 3 (sid 5)
    // come out as 1, 3, 2.
    const bool read = ForEachRow(handle,
                                 QStringLiteral("SELECT t.sid, t.qid, t.delete_date FROM section_trash t JOIN "
                                                "(SELECT sid, min(rowid) AS first FROM section_trash GROUP BY sid) f "
                                                "ON f.sid = t.sid ORDER BY f.first, t.rowid"),
                                 {}, [&out](const sqliteplus::SqliteCursor &row) {
                                     out.push_back({row.GetInt(0), row.GetInt(1), row.IsNull(2) ? -1 : row.GetInt64(2)});
                                     return true;
                                 });
    // A partial read is dropped, so out holds either the whole table or nothing.
    if (!read)
        out.clear();
    return read;
}

bool GetTrashedQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid)
{
    return QueryIntColumn(handle, out, QStringLiteral("SELECT DISTINCT qid FROM section_trash WHERE sid = ?"), {sid});
}

bool DeleteTrashEntry(const StatementPtr &handle, int sid, int qid)
{
    return ExecuteSqlFormat(handle, u"DELETE FROM section_trash WHERE sid=%d AND qid=%d", sid, qid);
}

int CountTrashEntries(const StatementPtr &handle, int sid, int qid, qint64 deleteDate)
{
    return GetSqlIntNoThrowOf(
        handle, QStringLiteral("SELECT count(*) FROM section_trash WHERE sid = ? AND qid = ? AND delete_date = ?"),
        {sid, qid, deleteDate});
}

} // namespace zdb3
