/*
 * Wraps zdb3::LoadElementName so callers get the element's name as a returned value.
 */
#include "app/startup/DatabaseLookups.h"

#include "db/zdb3/ElementTree.h"

QString GetElementName(const sqliteplus::StatementPtr &handle, int eid)
{
    QString name;
    zdb3::LoadElementName(handle, name, eid);
    return name;
}
