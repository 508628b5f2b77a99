#include "app/startup/DatabaseLookups.h"

#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionLogQueries.h"

QString GetElementName(const sqliteplus::StatementPtr &handle, int eid)
{
    QString name;
    zdb3::LoadElementName(handle, name, eid);
    return name;
}

bool CountSectionElement(const sqliteplus::StatementPtr &handle, int eid)
{
    return zdb3::ElementExists(handle, eid);
}

int SumLogCorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    return zdb3::SumLogFirstCorrects(handle, lid);
}

int SumLogIncorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    return zdb3::SumLogFirstIncorrects(handle, lid);
}
