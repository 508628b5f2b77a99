#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"
#include "tests/support/TestSql.h"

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
    void AddElement(int eid, int type, const QString &name, int fid, const modelrows::ElementFields &fields = {})
    {
        ASSERT_EQ(modelrows::AddElement(handle, eid, type, name, fid, fields), eid) << name.toStdString();
    }
    void AddFolder(int fid, const QString &name, int parent = zdb3::kRootFolderId)
    {
        AddElement(fid, zdb3::kFolderType, name, parent);
    }
    void AddSet(int sid, const QString &name, int fid = zdb3::kRootFolderId, int type = zdb3::kEditorSectionType)
    {
        AddElement(sid, type, name, fid);
    }

    // The question; with a sid, appended at the end of that set.
    void AddQuestion(const zdb3::QuestionRow &row, int sid = -1)
    {
        ASSERT_TRUE(modelrows::AddQuestion(handle, row, sid)) << row.qid;
    }
    // A question with those texts in no set, its other columns as a new question has them.
    void AddQuestion(int qid, const QString &question, const QString &answer)
    {
        AddQuestion(modelrows::Question(qid, question, answer));
    }
    // Many questions in one transaction (see modelrows::AddQuestionRange).
    template <class MakeRow>
    void AddQuestionRange(int first, int count, MakeRow makeRow)
    {
        ASSERT_TRUE(BeginTransaction(handle));
        ASSERT_TRUE(modelrows::AddQuestionRange(handle, first, count, makeRow));
        ASSERT_TRUE(CommitTransaction(handle));
    }
    void AddToSet(int sid, std::initializer_list<int> qids) { ASSERT_TRUE(modelrows::AddToSet(handle, sid, qids)); }
    void AddToSet(int sid, int qid) { ASSERT_TRUE(modelrows::AddToSet(handle, sid, qid)); }

    // A learner under the uid asked for (0: the next the program gives); its uid.
    int AddLearner(const QString &name, int uid = 0)
    {
        const int made = modelrows::AddLearner(handle, name, uid);
        EXPECT_GT(made, 0) << name.toStdString();
        return made;
    }

    QTemporaryDir dir;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
};
