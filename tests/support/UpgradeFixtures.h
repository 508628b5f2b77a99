/*
 * Test helpers for schema upgrades. CreateDatabaseAt builds, in one transaction, a database file
 * as a given schema version would have left it. ReadVersionNumber and HasSchemaObject query such a
 * file through a statement handle. FileDigest and WriteFileBytes let a test compare or replace a
 * file's bytes, for instance to see whether an upgrade left a file untouched.
 */
#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

// Database files as each schema version left them, made from the schema statements: the
// base tables of 7.0 and what every later version added up to the one asked for.
// versionNumber is version × 10 + subversion; below 0 the file has no version row.
inline void CreateDatabaseAt(const QString &path, int versionNumber)
{
    // A failing ASSERT in this void function returns from it before the commit, so a broken step
    // leaves the transaction uncommitted.
    sqliteplus::Connection connection;
    connection.Open(path, sqliteplus::Connection::kOpenCreate);
    sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    ASSERT_TRUE(BeginTransaction(handle));
    ASSERT_TRUE(zdb3::CreateBaseTables(handle));
    QStringList added;
    // The thresholds add up. For example, 83 gets the memory rate table, both question log
    // indexes, the section trash table and the user property table, on top of the base tables.
    if (versionNumber >= 72)
        added << zdb3::kCreateMemoryRateTable;
    if (versionNumber >= 73)
        added << zdb3::kCreateQuestionLogQidIndex << zdb3::kCreateQuestionLogLastStudyTimeIndex;
    if (versionNumber >= 82)
        added << zdb3::kCreateSectionTrashTable;
    if (versionNumber >= 83)
        added << zdb3::kCreateUserPropertyTable;
    // A negative number empties the version table; otherwise 73, for example, is stored as version
    // 7, subversion 3.
    if (versionNumber < 0)
        added << QStringLiteral("DELETE FROM version");
    else
        added << SqlFormatArgs(u"UPDATE version SET version=%d, subversion=%d", versionNumber / 10, versionNumber % 10);
    for (const QString &statement : added)
        ASSERT_TRUE(ExecuteSql(handle, statement));
    ASSERT_TRUE(CommitTransaction(handle));
}

// Joins the two columns back into one number, the reverse of CreateDatabaseAt's split: version 8,
// subversion 2 gives 82.
inline int ReadVersionNumber(const sqliteplus::StatementPtr &handle)
{
    return GetSqlIntNoThrow(handle, u"SELECT version*10+subversion FROM version");
}

inline bool HasSchemaObject(const sqliteplus::StatementPtr &handle, const QString &type, const QString &name)
{
    // True only when exactly one schema object of that type and name exists.
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM sqlite_master WHERE type='%s' AND name='%s'", type,
                            name) == 1;
}

// A file that cannot be opened gives an empty array instead of a SHA-256 digest.
inline QByteArray FileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Replaces the file's whole content; QFile closes the file when it goes out of scope.
inline void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
