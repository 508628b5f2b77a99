#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/Schema.h"
#include "db/zdb3/Section.h"
#include "tests/support/ModelRows.h"

#include <QFile>
#include <QTemporaryDir>

// A database file with the folder 英語 (eid 10) holding the set 書き出し (eid 20, a question
// of each shape the question-set file writes differently) and the set 説明なし (eid 21, one
// question, no description). The expected exports stand in tests/fixtures/export.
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
            && AddSets();
    }

    bool IsReady() const { return ok_; }

    // 猫 in the trash of set 20 and 鳥 in the trash of set 21, a minute apart.
    bool AddTwoTrashedQuestions()
    {
        return modelrows::AddQuestion(handle, modelrows::Question(1000005, QStringLiteral("猫"), QStringLiteral("cat")))
            && modelrows::AddQuestion(handle, modelrows::Question(1000006, QStringLiteral("鳥"), QStringLiteral("bird")))
            && zdb3::Section(handle, 20).AddToTrash(1000005, 1700000000)
            && zdb3::Section(handle, 21).AddToTrash(1000006, 1700000060);
    }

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
    bool AddSets()
    {
        using modelrows::QuestionInNoMode;
        modelrows::ElementFields described;
        described.author = QStringLiteral("山田");
        described.writer = QStringLiteral("田中");
        described.description = QStringLiteral("一行目\r\n二行目\r\n三行目");
        if (modelrows::AddFolder(handle, kFolderId, QStringLiteral("英語")) != kFolderId
            || modelrows::AddElement(handle, kSetId, zdb3::kEditorSectionType, QStringLiteral("書き出し"), kFolderId, described)
                != kSetId
            || modelrows::AddSet(handle, kPlainSetId, QStringLiteral("説明なし"), kFolderId) != kPlainSetId)
            return false;
        // Every column that travels: answer, text, hint, description, sound file, voice file, URL.
        zdb3::QuestionRow apple = QuestionInNoMode(1000000, QStringLiteral("りんご"), QStringLiteral("apple"));
        apple.hint = QStringLiteral("a で始まる");
        apple.description = QStringLiteral("red fruit");
        apple.wavFileName = QStringLiteral("./sub/apple.wav");
        apple.pronounce = QStringLiteral("ˈæpəl");
        apple.ctime = 100;
        apple.utime = 200;
        apple.ext1 = QStringLiteral("http://example.invalid/apple");
        apple.ext2 = QStringLiteral("voice/q.wav");
        // Seven answers: only five travel.
        const zdb3::QuestionRow numbers =
            QuestionInNoMode(1000001, QStringLiteral("数"), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven"));
        // A comma, and double quotes.
        const zdb3::QuestionRow quoted = QuestionInNoMode(1000002, QStringLiteral("say \"hi\" \"now\""), QStringLiteral("a, b"));
        // A TAB, a line break inside one text, a lone CR, and description lines with a blank one.
        zdb3::QuestionRow controls = QuestionInNoMode(1000003, QStringLiteral("line\nbreak"), QStringLiteral("tab\there"));
        controls.hint = QStringLiteral("cr\rhint");
        controls.description = QStringLiteral("first\r\n\r\nthird");
        return modelrows::AddQuestion(handle, apple, kSetId) && modelrows::AddQuestion(handle, numbers, kSetId)
            && modelrows::AddQuestion(handle, quoted, kSetId) && modelrows::AddQuestion(handle, controls, kSetId)
            && modelrows::AddQuestion(handle, QuestionInNoMode(1000010, QStringLiteral("犬"), QStringLiteral("dog")), kPlainSetId);
    }

    sqliteplus::Connection connection_;
    bool ok_ = false;

public:
    // Declared after the connection, so that it goes first.
    sqliteplus::StatementPtr handle;
};
