/*
 * Implements the load-once step shared by every column property.
 */
#include "db/zdb3/Property.h"

namespace zdb3 {

bool Property::EnsureLoaded(const StatementPtr &handle, int id)
{
    if (IsLoaded())
        return true;
    return Load(handle, id);
}

} // namespace zdb3
