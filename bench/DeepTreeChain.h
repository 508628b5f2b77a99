#pragma once

// The deep-tree benchmarks' database: the base tables and a chain of folders N deep.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Schema.h"

#include <QString>

struct DeepTreeDatabase
{
    explicit DeepTreeDatabase(const QString &path)
    {
        connection.Open(path, sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        if (!zdb3::CreateBaseTables(handle))
            throw QStringLiteral("cannot make the tables");
    }
    int Count(const char *table) const
    {
        return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    }
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};

// Folders 1..depth each in the one before, the set depth + 1 in the last; the top in the root.
// setType is the type of the set at the bottom (the editor's or the study program's).
inline void MakeDeepChain(const sqliteplus::StatementPtr &h, int depth, int setType)
{
    BeginTransaction(h);
    for (int eid = 1; eid <= depth + 1; ++eid) {
        const int type = eid <= depth ? zdb3::kFolderType : setType;
        ExecuteSql(h, QStringLiteral("INSERT INTO element_info VALUES(?,?,?,'','','',0,0,'','')"),
                   {eid, type, QStringLiteral("f%1").arg(eid)});
        ExecuteSql(h, QStringLiteral("INSERT INTO folder VALUES(?,?)"), {eid, eid - 1});
    }
    ExecuteSql(h, QStringLiteral("INSERT INTO question VALUES(1,'犬','dog','','','','',0,0,0,'','','','','')"));
    ExecuteSql(h, QStringLiteral("INSERT INTO section VALUES(?,1)"), {depth + 1});
    CommitTransaction(h);
}
