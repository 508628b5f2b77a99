/*
 * Ties an integer property to an element_info column: it is read by eid through a bound parameter
 * and written by formatting the column, value and eid into the UPDATE text.
 */
#include "db/zdb3/ElementInfoIntProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool ElementInfoIntProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM element_info WHERE eid=?").arg(Column()), {id});
}

bool ElementInfoIntProperty::Save(const StatementPtr &handle, int id)
{
    const qint64 value = ValueForSave(handle, id);
    // A column name cannot be a bound parameter, so it goes into the text.
    return ExecuteSqlFormat(handle, u"UPDATE element_info SET %s=%d WHERE eid=%d", Column(), value, id);
}

} // namespace zdb3
