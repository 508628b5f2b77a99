#include "db/zdb3/ElementLogQueries.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool InsertEmptyElementLog(const sqliteplus::StatementPtr &handle, int lid)
{
    return ExecuteSqlFormat(handle, u"INSERT INTO element_log VALUES(%d,%d,%d,%d,%d,%d,'','')", lid, 0, 0, 0, 0, 0);
}

} // namespace zdb3
