/*
 * Copies the five describing fields onto the row; writing them is left to the caller's Save.
 */
#include "editor/elements/ElementProperties.h"

#include "db/zdb3/ElementInfo.h"

void ElementProperties::WriteDescriptionTo(zdb3::ElementInfo &info) const
{
    info.SetAuthor(author);
    info.SetWriter(writer);
    info.SetDescription(description);
    info.SetCtime(ctime);
    info.SetUtime(utime);
}
