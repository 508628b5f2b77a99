#pragma once

// An account of its own for starting the study program in a benchmark: a temporary home,
// configuration, data and runtime folder, a copy of a database, and a registry file that
// names that database, its set, the data folder and a learner already known, so no
// question stops the start.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "tests/support/ModelRows.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

constexpr int kBenchUid = 1;

// The installed database knows no learner yet; the account's learner is added to it.
inline void AddBenchLearner(const QString &database)
{
    sqliteplus::Connection connection;
    connection.Open(database);
    if (modelrows::AddLearner(sqliteplus::NewStatement(connection), QStringLiteral("bench"), kBenchUid) != kBenchUid)
        throw QStringLiteral("cannot add the learner to %1").arg(database);
}

class BenchAccount
{
public:
    BenchAccount(const QString &fixture, const QString &setPath)
    {
        const QString root = folder_.path();
        QDir().mkpath(root + QStringLiteral("/home"));
        QDir().mkpath(ConfigFolder());
        QDir().mkpath(OptionsFolder());
        QDir().mkpath(root + QStringLiteral("/run"));
        QFile::setPermissions(root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        database_ = root + QStringLiteral("/bench.zeldb7");
        if (!QFile::copy(fixture, database_))
            throw QStringLiteral("cannot copy the fixture %1").arg(fixture);
        QFile registry(RegistryFile());
        if (!registry.open(QIODevice::WriteOnly))
            throw QStringLiteral("cannot write the registry file");
        registry.write(QStringLiteral("[config]\ndatabase-path=%1\nmake-backup-flag=0\nlast-section=%2\n"
                                      "data-folder-path=%3\n[settings\\1]\nuser-name=bench\n")
                           .arg(database_, setPath, DataFolder())
                           .toUtf8());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        // Offscreen unless the caller names a platform (xcb under a virtual X server shows
        // what a desktop's window system and its drivers cost).
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"),
                            qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
        environment_.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    }

    QString Root() const { return folder_.path(); }
    QString ConfigFolder() const { return folder_.path() + QStringLiteral("/config/Orvane Labs"); }
    QString DataFolder() const { return folder_.path() + QStringLiteral("/data"); }
    // Where the learners' option files go by default.
    QString OptionsFolder() const { return DataFolder() + QStringLiteral("/options"); }
    QString RegistryFile() const { return ConfigFolder() + QStringLiteral("/ZEL7.ini"); }
    const QString &Database() const { return database_; }
    const QProcessEnvironment &Environment() const { return environment_; }

private:
    QTemporaryDir folder_;
    QString database_;
    QProcessEnvironment environment_;
};
