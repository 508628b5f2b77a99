#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A database file with the set 英語/基本 (eid 11) holding five questions, one of each shape
// the listing lays out differently. The expected listings stand in tests/fixtures/listing.
class ListingDatabase
{
public:
    static constexpr int kSetId = 11;

    ListingDatabase()
    {
        connection_.Open(dir_.filePath(QStringLiteral("listing.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection_);
        ok_ = zdb3::CreateBaseTables(handle) && AddSet();
    }

    bool IsReady() const { return ok_; }

    static std::vector<int> Qids() { return {1000000, 1000001, 1000002, 1000003, 1000004}; }

    static QString FixturePath(const QString &name)
    {
        return qEnvironmentVariable("ZEL_TEST_FIXTURES") + QStringLiteral("/listing/") + name;
    }

    static QString FixtureText(const QString &name)
    {
        QFile file(FixturePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The lines of an expected listing (one line per text line).
    static QStringList FixtureLines(const QString &name)
    {
        QStringList lines = FixtureText(name).split(u'\n');
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Makes every later write of a question fail, as a locked or damaged file would.
    bool BreakQuestionWrites()
    {
        return ExecuteSql(handle, QStringLiteral("CREATE TRIGGER no_write BEFORE UPDATE ON question "
                                                 "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    }

private:
    bool AddSet()
    {
        using modelrows::QuestionInNoMode;
        if (modelrows::AddFolder(handle, 10, QStringLiteral("英語")) != 10
            || modelrows::AddSet(handle, kSetId, QStringLiteral("基本"), 10) != kSetId)
            return false;
        // One question text, one answer.
        zdb3::QuestionRow apple = QuestionInNoMode(1000000, QStringLiteral("りんご"), QStringLiteral("apple"));
        apple.hint = QStringLiteral("a で始まる");
        apple.wavFileName = QStringLiteral("./sub/apple.wav");
        apple.pronounce = QStringLiteral("ˈæpəl");
        apple.ctime = 100;
        apple.utime = 200;
        apple.ext1 = QStringLiteral("http://example.invalid/apple");
        // Two question texts (one with a part-of-speech code), three answers.
        zdb3::QuestionRow run = QuestionInNoMode(1000001, QStringLiteral("%no 走ること\r\n競走"), QStringLiteral("run\r\nrace\r\nsprint"));
        run.pronounce = QStringLiteral("rʌn\r\nreɪs\r\nsprɪnt");
        // No question text.
        zdb3::QuestionRow orphan = QuestionInNoMode(1000002, QString(), QStringLiteral("orphan"));
        orphan.hint = QStringLiteral("h");
        return modelrows::AddQuestion(handle, apple, kSetId) && modelrows::AddQuestion(handle, run, kSetId)
            && modelrows::AddQuestion(handle, orphan, kSetId)
            // Half-width katakana, and an empty answer between two others.
            && modelrows::AddQuestion(handle, QuestionInNoMode(1000003, QStringLiteral("ｱｯﾌﾟﾙ"), QStringLiteral("apple\r\n\r\npomme")), kSetId)
            // A question text of 22 full-width characters (44 columns).
            && modelrows::AddQuestion(
                handle, QuestionInNoMode(1000004, QStringLiteral("これはとても長い問題文なので桁に収まりません"), QStringLiteral("long")), kSetId);
    }

    QTemporaryDir dir_;
    sqliteplus::Connection connection_;
    bool ok_ = false;

public:
    // Declared after the connection, so that it goes first.
    sqliteplus::StatementPtr handle;
};
