#pragma once

#include "app/learners/LearnerStorePort.h"
#include "db/TransactionRunner.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"
#include "settings/CIniFileStore.h"
#include "settings/CRegistryStore.h"
#include "tests/support/UpgradeFixtures.h"
#include "tests/support/ScopedUserFolders.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

// The learners' store of the logic's tests: reads and writes at once on the fixture's
// connection, no other program holding it, a write in one transaction; what it was to tell
// is kept.
class DirectLearnerStore : public LearnerStorePort
{
public:
    explicit DirectLearnerStore(const sqliteplus::StatementPtr &handle) : handle_(handle) {}

    bool ReadOrTell(const Work &read, const QString &failedText) override { return Told(read(handle_), failedText); }
    bool WriteOrTell(const Work &write, const QString &failedText) override
    {
        TransactionRunner transaction(handle_);
        return Told(transaction.RunOnce([&] { return write(handle_); }) == TransactionOutcome::Committed, failedText);
    }
    void Tell(const QString &text) override { told.append(text); }

    QStringList told;

private:
    bool Told(bool done, const QString &failedText)
    {
        if (!done)
            Tell(failedText);
        return done;
    }

    // The fixture's, which it opens after the store is made.
    const sqliteplus::StatementPtr &handle_;
};

// Learners in a database at 8.3, the options in force on the registry of a temporary home,
// an installation with its skin, and the options folder.
class LearnerFixture : public ::testing::Test
{
protected:
    LearnerFixture()
    {
        const QString install = home.Root() + QStringLiteral("/install");
        QDir().mkpath(install + QStringLiteral("/skin7"));
        WriteFileBytes(install + QStringLiteral("/skin7/default.lua"), "-- skin\n");
        QDir().mkpath(optionsFolder);
        system[SystemSetting::InstallPath].Set(install);
        system[SystemSetting::RegistryInifileFolderPath].Set(optionsFolder);

        CreateDatabaseAt(home.Root() + QStringLiteral("/database.zeldb7"), 83);
        connection.Open(home.Root() + QStringLiteral("/database.zeldb7"));
        handle = sqliteplus::NewStatement(connection);
        options.LoadQuiet();
    }

    QString OptionFile(const QString &name) const { return optionsFolder + u'/' + name; }

    // The question count a file holds, read as the options are read.
    int QuestionCountIn(const QString &name) const
    {
        CIniFileStore store(OptionFile(name), QStringLiteral("ZEL"));
        CUserOptions file(&store, system);
        file.LoadQuiet();
        return file[UserOption::DefaultQuestionCount].Value();
    }

    // An option file holding only that question count.
    void WriteOptionFile(const QString &name, int questionCount)
    {
        WriteFileBytes(OptionFile(name),
                       QStringLiteral("[ZEL]\nsettings\\1\\default-question-count=%1\n").arg(questionCount).toUtf8());
    }

    zdb3::UserProperty Profile(int uid) const
    {
        zdb3::UserProperty profile(uid);
        profile.Load(handle);
        return profile;
    }

    // A learner whose profile names that file and mode.
    int AddLearner(const QString &name, const QString &fileName, int mode = -1)
    {
        const int uid = zdb3::AddUser(handle, name);
        zdb3::UserProperty profile(uid);
        profile.option_filename = fileName;
        profile.mid = mode;
        EXPECT_TRUE(profile.Save(handle));
        return uid;
    }

    int InForce() const { return options[UserOption::DefaultQuestionCount].Value(); }

    ScopedUserFolders home;
    QString optionsFolder = home.Home() + QStringLiteral("/Documents/Zelvo/options");
    CRegistryStore registry{QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7")};
    CSystemSettings system{&registry, home.Root() + QStringLiteral("/install")};
    CUserOptions options{&registry, system};
    sqliteplus::Connection connection;
    sqliteplus::StatementPtr handle;
    DirectLearnerStore store{handle};
};
