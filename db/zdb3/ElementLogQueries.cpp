/*
 * Writes the starting element_log row for a new log id.
 */
#include "db/zdb3/ElementLogQueries.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool InsertEmptyElementLog(const sqliteplus::StatementPtr &handle, int lid)
{
    // The values are the lid, five zeros and two empty texts, in the table's column order.
    return ExecuteSqlFormat(handle, u"INSERT INTO element_log VALUES(%d,0,0,0,0,0,'','')", lid);
}

} // namespace zdb3
