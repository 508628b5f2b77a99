/*
 * Builds a database file in its own temporary folder with the base tables plus the memory rate,
 * section trash and user property tables, all created in one transaction. The constructor's
 * success is kept for IsReady, which a test checks before anything else. The add helpers write
 * fixture rows through ModelRows with fixed authors and times. Text, Int and Dump then read the
 * result back through the same statement handle.
 */
#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"
#include "tests/support/TableDump.h"
#include "tests/support/TestSql.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A database file with the tables an upgraded database has, in a folder of its own, and
// small helpers to write fixture rows and read the result back.
class ExchangeDatabase
{
public:
    explicit ExchangeDatabase(const QString &name = QStringLiteral("exchange.zeldb7"))
    {
        path = dir.filePath(name);
        connection.Open(path, sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection);
        // The && chain stops at the first step that returns false, and IsReady then reports false.
        ok_ = BeginTransaction(handle) && zdb3::CreateBaseTables(handle)
            && ExecuteSql(handle, zdb3::kCreateMemoryRateTable) && ExecuteSql(handle, zdb3::kCreateSectionTrashTable)
            && ExecuteSql(handle, zdb3::kCreateUserPropertyTable) && CommitTransaction(handle);
    }

    bool IsReady() const { return ok_; }

    // The failing SQL is printed with the assertion; the fatal assertion leaves only Exec, so the
    // test itself goes on.
    void Exec(const QString &sql) { ASSERT_TRUE(ExecuteSql(handle, sql)) << sql.toStdString(); }

    void AddElement(int eid, int type, const QString &name, int fid, const QString &description = QString(),
                    qint64 ctime = 0, qint64 utime = 0)
    {
        modelrows::ElementFields fields;
        fields.author = QStringLiteral("作者");
        fields.writer = QStringLiteral("筆者");
        fields.description = description;
        fields.ctime = ctime;
        fields.utime = utime;
        // The add is expected to return the eid it was given; on a mismatch the element's name is
        // printed.
        ASSERT_EQ(modelrows::AddElement(handle, eid, type, name, fid, fields), eid) << name.toStdString();
    }

    void AddQuestion(int sid, int qid, const QString &question, const QString &answer, int mode = 65535)
    {
        zdb3::QuestionRow row = modelrows::Question(qid, question, answer);
        row.mode = mode;
        // Fixed times keep dumps of two runs equal.
        row.ctime = 10;
        row.utime = 20;
        ASSERT_TRUE(modelrows::AddQuestion(handle, row, sid));
    }

    // The folder 英語 (10) holding the set 単語 (20) of one question, 犬 / dog.
    void AddOneWordSet()
    {
        AddElement(10, 0, QStringLiteral("英語"), 0);
        AddElement(20, 1, QStringLiteral("単語"), 10);
        AddQuestion(20, 1000000, QStringLiteral("犬"), QStringLiteral("dog"));
    }

    QString Text(const QString &sql, const sqliteplus::SqlParams &params = {}) const
    {
        QString out;
        GetSqlStringOf(handle, out, sql, params);
        return out;
    }

    int Int(const QString &sql, const sqliteplus::SqlParams &params = {}) const
    {
        return GetSqlIntNoThrowOf(handle, sql, params);
    }

    // Every row of the tables an import writes, as text: equal dumps mean an unchanged
    // database.
    QString Dump() const { return DumpTables(handle, {"element_info", "folder", "section", "question"}); }

    QString FilePath(const QString &name) const { return dir.filePath(name); }

    QString WriteFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        // The path is returned even when the file could not be opened, so ReadFile on it gives
        // empty bytes.
        return file.fileName();
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the connection and handle, so it is destroyed after them and the database is
    // closed before its folder goes.
    QTemporaryDir dir;
    QString path;
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;

private:
    bool ok_ = false;
};
