#include "db/zdb3/ElementInfoIntProperty.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool ElementInfoIntProperty::Load(const StatementPtr &handle, int id)
{
    return LoadWith(handle, SqlFormatArgs(u"SELECT %s FROM element_info WHERE eid=%d", Column(), id));
}

bool ElementInfoIntProperty::Save(const StatementPtr &handle, int id)
{
    const qint64 value = ValueForSave(handle, id);
    return ExecuteSqlFormat(handle, u"UPDATE element_info SET %s=%d WHERE eid=%d", Column(), value, id);
}

} // namespace zdb3
