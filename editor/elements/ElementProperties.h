#pragma once

#include <QString>
#include <QtGlobal>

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
};
