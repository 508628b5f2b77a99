#include "db/zdb3/ElementInfoStringProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool ElementInfoStringProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, QStringLiteral("SELECT %1 FROM element_info WHERE eid=?").arg(Column()), {id});
}

bool ElementInfoStringProperty::Save(const StatementPtr &handle, int id)
{
    const QString value = EscapedValueForSave(handle, id);
    return ExecuteSqlFormat(handle, u"UPDATE element_info SET %s='%s' WHERE eid=%d", Column(), value, id);
}

} // namespace zdb3
