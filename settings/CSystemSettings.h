#pragma once

#include "settings/CSettingGroup.h"

#include <QString>

class CBoolSettingItem;
class CIntSettingItem;
class CSettingsChooser;
class CStringSettingItem;
class CSystemSettings;
struct SystemSettingRow;

namespace SystemSetting {
using Flag = SettingId<CSystemSettings, CBoolSettingItem>;
using Text = SettingId<CSystemSettings, CStringSettingItem>;

inline constexpr Text InstallPath{0};
inline constexpr Text DataFolderPath{1};
inline constexpr Text DatabasePath{2};
inline constexpr Flag MakeBackupFlag{3};
inline constexpr Text IrankDatafilePath{4};
inline constexpr Text SkinUserfilePath{5};
inline constexpr Text WebdicInifilePath{6};
inline constexpr Text ZpdIdxfilePath{7};
inline constexpr Text ZpdDicfilePath{8};
inline constexpr Text ZpdImagefilePath{9};
inline constexpr Text Cmu2ipaFilePath{10};
inline constexpr Text ZelagentmodeFilePath{11};
inline constexpr Text RegistryInifileFolderPath{12};
inline constexpr Text WavVoiceFolder{13};
inline constexpr Text PrintTempleteFolder{14};
inline constexpr Text PrintCardTempleteFolder{15};
inline constexpr Text UserName{16};
inline constexpr Flag UserOptionfileGenerated{17};
// The internet ranking server: scheme, host and port ("http://host:port").
inline constexpr Text RankingServer{18};
} // namespace SystemSetting

// The installation-wide settings of the study program: where the installation and the
// learner's data live, the data files, the folders of voices and print templates, the
// current learner's name and the first-run flag. Loading with checks makes a fresh
// account usable: the data folder and its "options" folder are made, the database,
// "irank.dat" and "webdic.ini" are copied from the installation, and what cannot be found
// is asked for. The installation itself is only read.
class CSystemSettings : public CSettingGroup
{
public:
    // installFolder is what install-path becomes on a first run: the installation tree,
    // by default DefaultInstallFolder().
    explicit CSystemSettings(CProfileStore *store, QString installFolder = DefaultInstallFolder());

    // "../share/zel7" from the program's folder, which holds in the build tree and once
    // installed.
    static QString DefaultInstallFolder();

    // Loads with the checks; false when the learner cancelled a question. Items after the
    // failing one keep the values they had.
    bool Load(CSettingsChooser &chooser);
    // Loads without any check, message, copy or folder creation.
    bool LoadQuiet();
    // Saves every item; false when any write failed.
    bool Save();

    template <class Item>
    Item &operator[](SettingId<CSystemSettings, Item> id) const
    {
        return Typed<Item>(id.index);
    }

private:
    bool LoadOrSave(bool save, CSettingsChooser *chooser);
    bool Check(const SystemSettingRow &row, CSettingsChooser &chooser);
    bool AskForFile(const SystemSettingRow &row, CSettingsChooser &chooser);
    bool AskForFolder(const SystemSettingRow &row, CSettingsChooser &chooser);
    QString DefaultDataFolder() const;
    QString InstalledFile(const QString &relativePath) const;

    QString installFolder_;
};
