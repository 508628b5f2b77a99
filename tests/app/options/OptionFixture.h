/*
 * Gives each test a temporary home whose registry store, system settings and user options point at
 * the built share folder and at files inside the home.
 */
#pragma once

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CRegistryStore.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "tests/support/ScopedUserFolders.h"
#include "tests/support/InstallTree.h"
#include "tools/WebDictList.h"

#include <QDir>
#include <QFile>

// The options in force on the registry of a temporary home, over the built installation
// (its skin and its agent language file), with the learner's files in the home.
class OptionFixture
{
public:
    // The system settings are pointed at the home's files before LoadQuiet, so the options load
    // against these paths.
    OptionFixture()
    {
        QDir().mkpath(OptionsFolder());
        system[SystemSetting::InstallPath].Set(BuiltShareFolder());
        system[SystemSetting::RegistryInifileFolderPath].Set(OptionsFolder());
        system[SystemSetting::SkinUserfilePath].Set(home.Root() + QStringLiteral("/user.ini"));
        system[SystemSetting::WebdicInifilePath].Set(home.Root() + QStringLiteral("/webdic.ini"));
        system[SystemSetting::ZelagentmodeFilePath].Set(BuiltShareFolder() + QStringLiteral("/zelagentmode.txt"));
        system[SystemSetting::UserName].Set(QStringLiteral("Hanako"));
        options.LoadQuiet();
    }

    QString OptionsFolder() const { return home.Root() + QStringLiteral("/options"); }
    QString LearnerFile() const { return OptionsFolder() + QStringLiteral("/user01.ini"); }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // Returns the whole content, which is empty when the file cannot be opened.
    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Members are built in declaration order, so home exists before the store, system is built on
    // registry, and options is built on both.
    ScopedUserFolders home;
    CRegistryStore registry{QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7")};
    CSystemSettings system{&registry, BuiltShareFolder()};
    CUserOptions options{&registry, system};
    WebDictList webDicts;
};
