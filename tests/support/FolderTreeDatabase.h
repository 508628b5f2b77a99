#pragma once

#include "db/SqlRoutines.h"
#include "tests/support/ModelRows.h"
#include "tests/support/TestSql.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A database with the base tables, filled with folders and sets row by row, including
// rows the editor would never make (a damaged tree).
class FolderTreeDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.Open(dir.filePath(QStringLiteral("tree.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        ASSERT_TRUE(BeginTransaction(handle));
        ASSERT_TRUE(zdb3::CreateBaseTables(handle));
        ASSERT_TRUE(CommitTransaction(handle));
    }

    void AddElement(int eid, int type, const QString &name, int fid)
    {
        ASSERT_EQ(modelrows::AddElement(handle, eid, type, name, fid), eid) << name.toStdString();
    }
    // A second folder row for an element: a damaged tree, which the editor never makes.
    void AddToFolder(int eid, int fid)
    {
        ASSERT_TRUE(ExecuteSqlFormat(handle, u"INSERT INTO folder VALUES(%d,%d)", eid, fid));
    }

    // Elements 1 to count named "e<eid>", each in the one before, the first in the root: all
    // folders but the last, which is of lastType.
    void AddChain(int count, int lastType)
    {
        ASSERT_TRUE(BeginTransaction(handle));
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DELETE FROM element_info")));
        ASSERT_TRUE(ExecuteSql(handle, QStringLiteral("DELETE FROM folder")));
        for (int eid = 1; eid <= count; ++eid)
            AddElement(eid, eid == count ? lastType : zdb3::kFolderType, QStringLiteral("e%1").arg(eid), eid - 1);
        ASSERT_TRUE(CommitTransaction(handle));
    }

    // Root: "b-set", "A folder" (with "z", "m" (with "inner"), "C's set"), "c set".
    void AddSampleTree()
    {
        AddElement(1, 1, QStringLiteral("b-set"), 0);
        AddElement(2, 0, QStringLiteral("A folder"), 0);
        AddElement(3, 2, QStringLiteral("z"), 2);
        AddElement(4, 0, QStringLiteral("m"), 2);
        AddElement(5, 1, QStringLiteral("inner"), 4);
        AddElement(6, 2, QStringLiteral("C's set"), 2);
        AddElement(7, 2, QStringLiteral("c set"), 0);
    }

    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};
