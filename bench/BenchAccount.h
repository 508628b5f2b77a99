#pragma once

// An account of its own for starting the study program in a benchmark: a temporary home,
// configuration, data and runtime folder, a copy of a database, and a registry file that
// names that database, its set, the data folder and a learner already known, so no
// question stops the start.

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"
#include "db/zdb3/SmartLearningSection.h"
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

// The learner's smart-learning list in the database, made where it is missing and filled
// with every question of the set; its id.
inline int FillSmartLearningList(const QString &database, const QString &setPath, int uid)
{
    sqliteplus::Connection connection;
    connection.Open(database);
    const sqliteplus::StatementPtr h = sqliteplus::NewStatement(connection);
    const int set = zdb3::GetSectionIdByPath(h, setPath);
    if (set < 0)
        throw QStringLiteral("no set %1 in %2").arg(setPath, database);
    if (!BeginTransaction(h))
        throw QStringLiteral("cannot begin the smart-learning list");
    const int list = zdb3::GetOrCreateSmartLearningSection(h, uid);
    std::vector<int> qids;
    if (!zdb3::GetSectionQuestionIds(h, qids, set) || !zdb3::Section(h, list).SetQuestions(qids)
        || !CommitTransaction(h))
        throw QStringLiteral("cannot fill the smart-learning list");
    return list;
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
