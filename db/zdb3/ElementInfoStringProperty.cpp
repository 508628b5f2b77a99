/*
 * Reads and writes one text column of an element_info row, keyed by eid, through the
 * StringProperty base's LoadWith and ValueForSave.
 */
#include "db/zdb3/ElementInfoStringProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool ElementInfoStringProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM element_info WHERE eid=?").arg(Column()), {id});
}

bool ElementInfoStringProperty::Save(const StatementPtr &handle, int id)
{
    const QString value = ValueForSave(handle, id);
    // The text is bound as a parameter, while the column name and the id are formatted into the
    // statement.
    return ExecuteSql(handle, SqlFormatArgs(u"UPDATE element_info SET %s=? WHERE eid=%d", Column(), id), {value});
}

} // namespace zdb3
