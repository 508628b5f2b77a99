#pragma once

#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "settings/CRegistryStore.h"

#include <QString>
#include <memory>

class CSettingsChooser;

// The settings part of the study program's start-up: the registry store of the program's
// key, the system settings and the options in force built on it, and their loading with
// every check, so a first run on an empty account ends with a usable data folder. Each
// step that fails shows "レジストリの読み込みに失敗しました。" (caption "ZEL") and
// returns false; start-up then ends without saving anything. The objects live as long as
// this one.
class CSettingsStartup
{
public:
    static const QString kLoadFailedMessage;

    explicit CSettingsStartup(QString installFolder = CSystemSettings::DefaultInstallFolder());

    // The store on "Orvane Labs"/"ZEL7" and both settings objects on it.
    bool OpenStore(CSettingsChooser &chooser);
    bool LoadSystemSettings(CSettingsChooser &chooser);
    bool LoadUserOptions(CSettingsChooser &chooser);

    CRegistryStore &Store() const { return *store_; }
    CSystemSettings &System() const { return *system_; }
    CUserOptions &Options() const { return *options_; }

private:
    bool Fail(CSettingsChooser &chooser);

    QString installFolder_;
    // Declared in the order they depend on each other, so they are destroyed the other way.
    std::unique_ptr<CRegistryStore> store_;
    std::unique_ptr<CSystemSettings> system_;
    std::unique_ptr<CUserOptions> options_;
};
