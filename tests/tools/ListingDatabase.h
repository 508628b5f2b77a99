#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A database file made from the listing fixture (tests/fixtures/listing/questions.sql):
// the set 英語/基本 (eid 11) with five questions of different shapes.
class ListingDatabase
{
public:
    static constexpr int kSetId = 11;

    ListingDatabase()
    {
        connection_.Open(dir_.filePath(QStringLiteral("listing.zeldb7")), sqliteplus::Connection::kOpenCreate);
        handle = sqliteplus::NewStatement(connection_);
        ok_ = zdb3::CreateBaseTables(handle) && ExecuteSql(handle, FixtureText(QStringLiteral("questions.sql")));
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
    QTemporaryDir dir_;
    sqliteplus::Connection connection_;
    bool ok_ = false;

public:
    // Declared after the connection, so that it goes first.
    sqliteplus::StatementPtr handle;
};
