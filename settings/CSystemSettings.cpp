#include "settings/CSystemSettings.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CProfileStore.h"
#include "settings/CSettingsChooser.h"
#include "settings/CStringSettingItem.h"
#include "platform/FileUtils.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>

// What a path default is computed from, anew at every load and save.
enum class PathBase { None, Install, Data };

// What loading with checks does after an item has been loaded.
enum class SettingCheck {
    None,
    InstallFolder,        // set when empty; asked for when missing
    DataFolder,           // set when empty; created when missing
    DatabaseFromTemplate, // copied from the installed template when missing
    CopyInstalledOrAsk,   // copied from the installation's data folder, else asked for
    DefaultWhenMissing,   // back to the default when missing
    AskForFile,           // asked for when missing
    OptionsFolder,        // set when empty; created when missing
    AskForFolder,         // asked for, after a message, when missing
    CopyInstalledFolder,  // copied from the installation's folder of that name when missing
};

struct SystemSettingRow
{
    SettingDefinition item;
    PathBase base = PathBase::None;
    const char *defaultPath = ""; // below the base folder
    SettingCheck check = SettingCheck::None;
    const char *title = "";       // of the file chooser
    const char *filterName = "";  // of the file chooser
    const char *filterPattern = ""; // also the default extension
    const char *message = "";     // shown before the folder chooser
    bool resetBeforeAsking = false; // the value goes back to its default before the file chooser
};

namespace {

constexpr const char *kNoEntry = "no entry";

constexpr SystemSettingRow Stored(SettingDefinition item)
{
    return {item};
}

constexpr SystemSettingRow Checked(SettingDefinition item, SettingCheck check)
{
    return {item, PathBase::None, "", check};
}

constexpr SystemSettingRow Derived(SettingDefinition item, PathBase base, const char *path, SettingCheck check)
{
    return {item, base, path, check};
}

constexpr SystemSettingRow FileAsked(SettingDefinition item, PathBase base, const char *path, SettingCheck check,
                                     const char *title, const char *filterName, const char *filterPattern,
                                     bool resetBeforeAsking = false)
{
    return {item, base, path, check, title, filterName, filterPattern, "", resetBeforeAsking};
}

constexpr SystemSettingRow FolderAsked(SettingDefinition item, const char *path, const char *message)
{
    return {item, PathBase::Install, path, SettingCheck::AskForFolder, "", "", "", message};
}

namespace S = SystemSetting;

// The system settings in load and save order; a row's check runs right after its item.
constexpr SystemSettingRow kRows[] = {
    Checked(Define(S::InstallPath, "install-path", kConfigSection, "", ""), SettingCheck::InstallFolder),
    Checked(Define(S::DataFolderPath, "data-folder-path", kConfigSection, "", ""), SettingCheck::DataFolder),
    Derived(Define(S::DatabasePath, "database-path", kConfigSection, "", ""), PathBase::Data, "database.zeldb7",
            SettingCheck::DatabaseFromTemplate),
    Stored(Define(S::MakeBackupFlag, "make-backup-flag", kConfigSection, true)),
    FileAsked(Define(S::IrankDatafilePath, "irank-datafile-path", kConfigSection, "", ""), PathBase::Data,
              "irank.dat", SettingCheck::CopyInstalledOrAsk,
              "インターネットランキング関連情報ファイルを選択してください", "IRank Data File(*.dat)", "*.dat", true),
    Derived(Define(S::SkinUserfilePath, "skin-userfile-path", kConfigSection, "", ""), PathBase::Data, "user.ini",
            SettingCheck::DefaultWhenMissing),
    FileAsked(Define(S::WebdicInifilePath, "webdic-inifile-path", kConfigSection, "", ""), PathBase::Data,
              "webdic.ini", SettingCheck::CopyInstalledOrAsk, "Web辞書設定ファイルを選択してください",
              "ZEL WebDicIni (*.ini)", "*.ini"),
    FileAsked(Define(S::ZpdIdxfilePath, "zpd-idxfile-path", kConfigSection, "", ""), PathBase::Install,
              "data/pronounce.zpdidx", SettingCheck::AskForFile, "発音記号辞書ファイルを選択してください",
              "ZEL Pronouncing Dictionary (*.zpdidx)", "*.zpdidx"),
    FileAsked(Define(S::ZpdDicfilePath, "zpd-dicfile-path", kConfigSection, "", ""), PathBase::Install,
              "data/pronounce.zpddic", SettingCheck::AskForFile, "発音記号辞書ファイルを選択してください",
              "ZEL Pronouncing Dictionary (*.zpddic)", "*.zpddic"),
    FileAsked(Define(S::ZpdImagefilePath, "zpd-imagefile-path", kConfigSection, "", ""), PathBase::Install,
              "data/zpdimage.bmp", SettingCheck::AskForFile, "発音記号画像ファイルを選択してください",
              "Pronouncing Image Bitmap (*.bmp)", "*.bmp"),
    FileAsked(Define(S::Cmu2ipaFilePath, "cmu2ipa-file-path", kConfigSection, "", ""), PathBase::Install,
              "data/ipamap.txt", SettingCheck::AskForFile, "発音記号変換表ファイルの設定",
              "CMU to IPA Map File (*.txt)", "*.txt"),
    FileAsked(Define(S::ZelagentmodeFilePath, "zelagentmode-file-path", kConfigSection, "", ""), PathBase::Install,
              "zelagentmode.txt", SettingCheck::AskForFile, "ZelAgent 音声エンジン定義ファイルの設定",
              "ZelAgent Lang-Definition File (*.txt)", "*.txt"),
    Checked(Define(S::RegistryInifileFolderPath, "registry-inifile-folder-path", kConfigSection, "", ""),
            SettingCheck::OptionsFolder),
    FolderAsked(Define(S::WavVoiceFolder, "wav-voice-folder", kSettings1Section, "", kNoEntry), "data/wavvoice",
                "WAV ファイルの格納フォルダが見つかりませんでした．次のダイアログで指定してください．"),
    // Templates are written by the printing windows, so the learner's copies live in the
    // data folder; the installation's folders are where they come from.
    Derived(Define(S::PrintTempleteFolder, "print-templete-folder", kSettings1Section, "", kNoEntry), PathBase::Data,
            "print-config", SettingCheck::CopyInstalledFolder),
    Derived(Define(S::PrintCardTempleteFolder, "print-card-templete-folder", kSettings1Section, "", kNoEntry),
            PathBase::Data, "print-card-config", SettingCheck::CopyInstalledFolder),
    Stored(Define(S::UserName, "user-name", kSettings1Section, "", kNoEntry)),
    Stored(Define(S::UserOptionfileGenerated, "user-optionfile-generated", kConfigSection, false)),
    Stored(Define(S::RankingServer, "ranking-server", kConfigSection, "http://zel7-ranking.example", "")),
};

constexpr bool RowsFollowIds()
{
    int i = 0;
    for (const SystemSettingRow &row : kRows) {
        if (row.item.index != i++)
            return false;
    }
    return i == 19;
}
static_assert(RowsFollowIds(), "the table lists the 19 system settings in the order of their ids");

const QString kCaption = QStringLiteral("ZEL");

// Makes the folder and every missing parent. A failure is shown with the part that
// could not be made; the caller goes on either way.
void CreateFolderWithParents(const QString &path, CSettingsChooser &chooser)
{
    FolderResult result = TryCreateFolders(path + u'/');
    if (!result.ok)
        chooser.ShowMessage(result.failureMessage, QString());
}

// Never overwrites. The copy is a new file of the learner's, made with the usual
// permissions whatever those of the (perhaps read-only) installation: the learner's
// database and files are changed where they are.
void CopyFromInstallation(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target))
        SafeFileWriter::CopyFile(source, target);
}

// Copies every file of the installation's folder into a new folder of the learner's.
void CopyFolderFromInstallation(const QString &source, const QString &target, CSettingsChooser &chooser)
{
    CreateFolderWithParents(target, chooser);
    const QDir installed(source);
    for (const QString &name : installed.entryList(QDir::Files))
        CopyFromInstallation(installed.filePath(name), target + u'/' + name);
}

} // namespace

CSystemSettings::CSystemSettings(CProfileStore *store, QString installFolder)
    : CSettingGroup(store)
    , installFolder_(std::move(installFolder))
{
    for (const SystemSettingRow &row : kRows)
        AddItem(row.item);
}

QString CSystemSettings::DefaultInstallFolder()
{
    QString folder = GetInstallFolder();
    folder.chop(1); // without its final "/", as the other folder settings are kept
    return folder;
}

bool CSystemSettings::Load(CSettingsChooser &chooser)
{
    return LoadOrSave(false, &chooser);
}

bool CSystemSettings::LoadQuiet()
{
    return LoadOrSave(false, nullptr);
}

bool CSystemSettings::Save()
{
    return LoadOrSave(true, nullptr);
}

bool CSystemSettings::LoadOrSave(bool save, CSettingsChooser *chooser)
{
    // One read of the store for the whole load, one write for the save and for what the
    // checks store on a first run.
    CProfileStore::Batch batch(Store());
    bool allStored = true;
    for (const SystemSettingRow &row : kRows) {
        if (row.base != PathBase::None) {
            QString base = row.base == PathBase::Install ? (*this)[S::InstallPath].Value()
                                                         : (*this)[S::DataFolderPath].Value();
            Typed<CStringSettingItem>(row.item.index).SetDefault(base + u'/' + QString::fromUtf8(row.defaultPath));
        }
        CSettingItem &item = ItemAt(row.item.index);
        if (save)
            allStored = item.Save() && allStored;
        else
            item.Load();
        if (chooser && !Check(row, *chooser))
            return false;
    }
    return batch.Commit() && allStored;
}

bool CSystemSettings::Check(const SystemSettingRow &row, CSettingsChooser &chooser)
{
    if (row.check == SettingCheck::None)
        return true; // every other check is on a text item
    CStringSettingItem &item = Typed<CStringSettingItem>(row.item.index);
    switch (row.check) {
    case SettingCheck::None:
        return true;
    case SettingCheck::InstallFolder:
        if (item.Value().isEmpty()) {
            item.Set(installFolder_);
            item.Save();
        }
        if (FileExists(item.Value()))
            return true;
        chooser.ShowMessage(QStringLiteral("インストール先が見つかりませんでした．次のダイアログで指定してください．"), kCaption);
        return AskForFolder(row, chooser);
    case SettingCheck::DataFolder:
        if (item.Value().isEmpty()) {
            item.Set(DefaultDataFolder());
            item.Save();
        }
        if (!FileExists(item.Value()) && !item.Value().isEmpty())
            CreateFolderWithParents(item.Value(), chooser);
        return true;
    case SettingCheck::DatabaseFromTemplate:
        if (!FileExists(item.Value()))
            CopyFromInstallation(InstalledFile(QStringLiteral("data/database.zeldb7$")), item.Value());
        return true;
    case SettingCheck::CopyInstalledOrAsk: {
        if (FileExists(item.Value()))
            return true;
        QString installed = InstalledFile(QStringLiteral("data/") + QString::fromUtf8(row.defaultPath));
        if (FileExists(installed)) {
            CopyFromInstallation(installed, item.Value());
            return true;
        }
        if (row.resetBeforeAsking)
            item.Set(item.Default());
        return AskForFile(row, chooser);
    }
    case SettingCheck::DefaultWhenMissing:
        if (!FileExists(item.Value()))
            item.Set(item.Default());
        return true;
    case SettingCheck::AskForFile:
        return FileExists(item.Value()) || AskForFile(row, chooser);
    case SettingCheck::OptionsFolder:
        if (item.Value().isEmpty()) {
            item.Set((*this)[S::DataFolderPath].Value() + QStringLiteral("/options"));
            item.Save();
        }
        if (!FileExists(item.Value()))
            CreateFolderWithParents(item.Value(), chooser);
        return true;
    case SettingCheck::CopyInstalledFolder: {
        // A value kept from when the templates were used in the installation, which is
        // read-only once installed, moves to the learner's copy.
        const QString installed = InstalledFile(QString::fromUtf8(row.defaultPath));
        if (item.Value() == installed)
            item.Set(item.Default());
        if (!FileExists(item.Value()))
            CopyFolderFromInstallation(installed, item.Value(), chooser);
        return true;
    }
    case SettingCheck::AskForFolder:
        if (FileExists(item.Value()))
            return true;
        chooser.ShowMessage(QString::fromUtf8(row.message), kCaption);
        return AskForFolder(row, chooser);
    }
    return true;
}

bool CSystemSettings::AskForFile(const SystemSettingRow &row, CSettingsChooser &chooser)
{
    CStringSettingItem &item = Typed<CStringSettingItem>(row.item.index);
    FileQuestion question;
    question.title = QString::fromUtf8(row.title);
    question.filterName = QString::fromUtf8(row.filterName);
    question.filterPattern = QString::fromUtf8(row.filterPattern);
    question.defaultExtension = question.filterPattern;
    question.startFile = item.Value();
    QString chosen;
    if (!chooser.ChooseExistingFile(question, chosen))
        return false;
    item.Set(chosen);
    return true;
}

bool CSystemSettings::AskForFolder(const SystemSettingRow &row, CSettingsChooser &chooser)
{
    CStringSettingItem &item = Typed<CStringSettingItem>(row.item.index);
    QString chosen;
    if (!chooser.ChooseFolder(item.Value(), chosen))
        return false;
    item.Set(chosen);
    return true;
}

QString CSystemSettings::DefaultDataFolder() const
{
    QString documents;
    if (!GetSpecialFolderPath(kPersonalFolder, documents))
        return (*this)[S::InstallPath].Value() + QStringLiteral("/data");
    return documents + (documents.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("Zelvo");
}

QString CSystemSettings::InstalledFile(const QString &relativePath) const
{
    return (*this)[S::InstallPath].Value() + u'/' + relativePath;
}
