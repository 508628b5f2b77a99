#pragma once

#include <QStringView>
#include <QtGlobal>

// The decimal number at the start of a text as the C library's atoi reads it: white space
// skipped, an optional sign, digits up to the first other character; no digits give 0 and
// a number beyond the range gives the nearest end of the range ("350ms" is 350, "abc" 0).
qint64 LeadingInt64(QStringView text);
int LeadingInt(QStringView text);
