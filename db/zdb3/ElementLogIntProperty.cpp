/*
 * Reads and writes one integer column of an element_log row keyed by lid, the integer counterpart
 * of the element_info text property.
 */
#include "db/zdb3/ElementLogIntProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool ElementLogIntProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM element_log WHERE lid=?").arg(Column()), {id});
}

bool ElementLogIntProperty::Save(const StatementPtr &handle, int id)
{
    const qint64 value = ValueForSave(handle, id);
    // The number is formatted straight into the statement, not bound as the element_info text is.
    return ExecuteSqlFormat(handle, u"UPDATE element_log SET %s=%d WHERE lid=%d", Column(), value, id);
}

} // namespace zdb3
