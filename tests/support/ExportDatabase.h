#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/Schema.h"

#include <QFile>
#include <QTemporaryDir>

// A database file made from the export fixture (tests/fixtures/export/set.sql): the folder
// 英語 (eid 10) holding the set 書き出し (eid 20, four questions of different shapes) and
// the set 説明なし (eid 21, one question, no description).
class ExportDatabase
{
public:
    static constexpr int kFolderId = 10;
    static constexpr int kSetId = 20;
    static constexpr int kPlainSetId = 21;

    ExportDatabase()
    {
        connection_.Open(dir.filePath(QStringLiteral("export.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection_);
        ok_ = zdb3::CreateBaseTables(handle) && ExecuteSql(handle, zdb3::kCreateMemoryRateTable)
            && ExecuteSql(handle, zdb3::kCreateSectionTrashTable) && ExecuteSql(handle, zdb3::kCreateUserPropertyTable)
            && ExecuteSql(handle, QString::fromUtf8(FixtureBytes("set.sql")));
    }

    bool IsReady() const { return ok_; }

    static std::vector<int> SetQids() { return {1000000, 1000001, 1000002, 1000003}; }

    static QString FixturePath(const QString &name)
    {
        return qEnvironmentVariable("ZEL_TEST_FIXTURES") + QStringLiteral("/export/") + name;
    }

    static QByteArray FixtureBytes(const char *name)
    {
        QFile file(FixturePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every row of the tables an import or a tool writes, as text: equal dumps mean an
    // unchanged database.
    QString Dump() const
    {
        QString dump;
        for (const char *table : {"element_info", "folder", "section", "section_trash", "question",
                                  "question_log", "memory_rate", "daily_question_log", "looped_questions"}) {
            try {
                sqliteplus::CursorPtr cursor = handle->Query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
                while (cursor->Next()) {
                    dump += QLatin1String(table);
                    for (int i = 0; i < cursor->ColumnCount(); ++i)
                        dump += u'|' + cursor->GetString(i);
                    dump += u'\n';
                }
            } catch (...) {
                dump += QLatin1String(table) + QLatin1String(" unreadable\n");
            }
        }
        return dump;
    }

    QTemporaryDir dir;

private:
    sqliteplus::Connection connection_;
    bool ok_ = false;

public:
    // Declared after the connection, so that it goes first.
    sqliteplus::StatementPtr handle;
};
