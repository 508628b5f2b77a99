#pragma once

#include "db/sqliteplus/SqliteCursor.h"

#include <QLatin1String>
#include <QString>

#include <initializer_list>

// Every row of the tables given, in their stored order, as text: equal dumps mean tables
// left unchanged.
inline QString DumpTables(const sqliteplus::StatementPtr &handle, std::initializer_list<const char *> tables)
{
    QString dump;
    for (const char *table : tables) {
        sqliteplus::CursorPtr cursor =
            handle->Query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (cursor->Next()) {
            dump += QLatin1String(table);
            for (int i = 0; i < cursor->ColumnCount(); ++i)
                dump += u'|' + cursor->GetString(i);
            dump += u'\n';
        }
    }
    return dump;
}
