#pragma once

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/Schema.h"
#include "tests/support/ModelRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>
#include <functional>

// The editor's home in a test's temporary folder: configuration and runtime folders of its
// own, so that neither the learner's settings nor the single-instance locks of another
// test are met.
inline void UseEditorHome(const QString &folder)
{
    qputenv("XDG_CONFIG_HOME", QDir(folder).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", QDir(folder).filePath(QStringLiteral("run")).toUtf8());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // tests may run as root
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("run")));
}

// The registry file the study program leaves: the database's path, then the lines given
// (such as "last-section=F/S\n"), all under [config].
inline void WriteEditorRegistry(const QString &folder, const QString &databasePath, const QString &moreLines = QString())
{
    const QString ini = QDir(folder).filePath(QStringLiteral("config/Orvane Labs/ZEL7.ini"));
    QDir().mkpath(QFileInfo(ini).path());
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(QStringLiteral("[config]\ndatabase-path=%1\n%2").arg(databasePath, moreLines).toUtf8()), 0);
}

// A database file with the base tables and the rows fill adds (through tests/support/ModelRows.h).
inline void MakeEditorDatabase(const QString &path, const std::function<bool(const sqliteplus::StatementPtr &)> &fill)
{
    sqliteplus::Connection connection;
    connection.Open(path, sqliteplus::Connection::kOpenCreate);
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    ASSERT_TRUE(zdb3::CreateBaseTables(handle));
    ASSERT_TRUE(fill(handle));
}

// The set most editor window tests open: set sid "S" of two questions, 犬 "dog" then 猫 "cat".
inline bool AddDogAndCatSet(const sqliteplus::StatementPtr &handle, int sid)
{
    return modelrows::AddSet(handle, sid, QStringLiteral("S")) == sid
        && modelrows::AddQuestion(handle, modelrows::Question(1000000, QStringLiteral("犬"), QStringLiteral("dog")), sid)
        && modelrows::AddQuestion(handle, modelrows::Question(1000001, QStringLiteral("猫"), QStringLiteral("cat")), sid);
}
