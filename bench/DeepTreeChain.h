#pragma once

// The deep-tree benchmarks' database: the base tables and a chain of folders N deep.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Folder.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"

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
        modelrows::AddElement(h, eid, type, QStringLiteral("f%1").arg(eid), eid - 1);
    }
    zdb3::QuestionRow dog = modelrows::Question(1, QStringLiteral("犬"), QStringLiteral("dog"));
    dog.mode = 0;
    modelrows::AddQuestion(h, dog, depth + 1);
    CommitTransaction(h);
}
