#pragma once

#include <QString>
#include <QtGlobal>

namespace zdb3 { class ElementInfo; }

// The describing fields of a folder or question set as the properties dialog shows them.
// Times are seconds since 1970.
struct ElementProperties
{
    QString name;
    QString writer;
    QString author;
    QString description;
    qint64 ctime = 0;
    qint64 utime = 0;

    // Sets every field but the name, which has rules of its own, on the element's row.
    void WriteDescriptionTo(zdb3::ElementInfo &info) const;
};
