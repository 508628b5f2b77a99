#include "app/choosers/ChooserElement.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/ElementTree.h"

bool ChooserElement::Read(const sqliteplus::StatementPtr &handle, int eid, ChooserElement &out)
{
    out = eid == zdb3::kRootFolderId ? Root() : ChooserElement();
    if (out.exists)
        return true;
    // A count always gives a row: no number means the read itself failed.
    const int rows = GetSqlIntNoThrow(handle, u"SELECT count(*) FROM element_info WHERE eid = %d", eid);
    if (rows < 0)
        return false;
    out.exists = rows > 0 && zdb3::LoadElementName(handle, out.name, eid) && zdb3::GetElementPath(handle, out.path, eid);
    return true;
}
