#pragma once

#include "db/SqlRoutines.h"
#include "tests/support/TestSql.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh database file with the base tables and the tables of every later version, as a
// database looks once upgraded.
class ModelDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.Open(dir.filePath(QStringLiteral("model.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        // One transaction: a file on disk syncs once instead of once a table.
        ASSERT_TRUE(BeginTransaction(handle));
        ASSERT_TRUE(zdb3::CreateBaseTables(handle));
        for (const QString &sql : {zdb3::kCreateMemoryRateTable, zdb3::kCreateQuestionLogQidIndex,
                                   zdb3::kCreateQuestionLogLastStudyTimeIndex,
                                   zdb3::kCreateSectionTrashTable, zdb3::kCreateUserPropertyTable})
            ASSERT_TRUE(ExecuteSql(handle, sql)) << sql.toStdString();
        ASSERT_TRUE(CommitTransaction(handle));
    }

    // Rows written directly, for fixtures the model itself would refuse to make.
    void Exec(const QString &sql) { ASSERT_TRUE(ExecuteSql(handle, sql)) << sql.toStdString(); }

    int Count(const QString &sql) { return GetSqlIntNoThrowOf(handle, sql); }

    // An element of the given type named name in folder fid, with a chosen eid.
    void AddElement(int eid, int type, const QString &name, int fid)
    {
        Exec(SqlFormatArgs(u"INSERT INTO element_info VALUES(%d,%d,'%s','','','',0,0,'','')", eid,
                           type, EscapeSqlQuotes(name)));
        Exec(SqlFormatArgs(u"INSERT INTO folder VALUES(%d,%d)", eid, fid));
    }

    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};
