#pragma once

#include <QString>

// Fixtures write their own fixed rows as SQL literals: every "'" doubled. The program
// itself never quotes: its texts reach SQL as bound values.
inline QString EscapeSqlQuotes(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return escaped;
}
