/*
 * Lists up to kMaxFiles "*.ini" files of a folder and ties each one to a pair of menu commands:
 * the even offset from kFirstCommand loads the file and the odd one overwrites it. Scan must run
 * first, because LoadItems, SaveItems and EntryOf all read files_, so a command resolves to
 * whatever file held that place at the last scan. Export copies the options into a CUserOptions
 * backed by an ini store under section "ZEL" and saves it. Import hands back a store and its
 * options only when the file is readable, intact and names at least one option.
 */
#include "app/options/OptionFileMenu.h"

#include "platform/IniFile.h"
#include "settings/CSettingItem.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("ZEL");

// The options are an option file only when the file names at least one of them.
bool HoldsAnOption(const IniFile &file, const CUserOptions &options)
{
    // Each option is looked up by its joined section and key inside the single "ZEL" section; the
    // first one present is enough.
    for (int i = 0; i < options.ItemCount(); ++i) {
        const CSettingItem &item = options.ItemAt(i);
        if (file.Document().Value(kSection, CIniFileStore::JoinKey(item.Section(), item.Key())))
            return true;
    }
    return false;
}

} // namespace

const QString OptionFileMenu::kLoadQuestion = QStringLiteral("%1 からオプション設定を読み込んでよろしいですか？");
const QString OptionFileMenu::kSaveQuestion = QStringLiteral("%1 にオプション設定を上書き保存してよろしいですか？");

void OptionFileMenu::Scan(const QString &folder)
{
    // Cleared first, so rescanning a folder that now has fewer files leaves no stale paths behind.
    files_.clear();
    const QFileInfoList found =
        QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : found) {
        // Each file takes two of the 100 commands 2001..2100, so at most (2100 - 2001 + 1) / 2 =
        // 50 files are kept and the rest are dropped.
        if (files_.size() >= kMaxFiles)
            break;
        files_.append(file.absoluteFilePath());
    }
}

std::vector<OptionFileMenu::Item> OptionFileMenu::LoadItems() const
{
    std::vector<Item> items;
    // Counts down so the last file comes first: with three files the items are "3 : ..." on 2005,
    // then 2003, then 2001.
    for (int k = int(files_.size()); k >= 1; --k)
        items.push_back({kFirstCommand + 2 * (k - 1),
                         QStringLiteral("%1 : %2").arg(k).arg(QFileInfo(files_.at(k - 1)).fileName())});
    return items;
}

std::vector<OptionFileMenu::Item> OptionFileMenu::SaveItems() const
{
    std::vector<Item> items = LoadItems();
    // Each save command is its load command plus one, for example 2002 for the first file.
    for (Item &item : items)
        ++item.command;
    return items;
}

std::optional<OptionFileMenu::Entry> OptionFileMenu::EntryOf(int command) const
{
    const int index = command - kFirstCommand;
    // Example: command 2004 gives index 3, which is file 1 (the second) and odd, so Overwrite; an
    // index past the scanned count gives none.
    if (command < kFirstCommand || command > kLastCommand || index / 2 >= files_.size())
        return std::nullopt;
    return Entry{index % 2 == 0 ? Kind::Load : Kind::Overwrite, files_.at(index / 2)};
}

bool OptionFileMenu::Export(const QString &path, const CUserOptions &options, const CSystemSettings &system)
{
    // CopyAll moves every option into the file-backed options, and the result of Save is the only
    // success signal.
    CIniFileStore store(path, kSection);
    CUserOptions file(&store, system);
    options.CopyAll(file);
    return file.Save();
}

OptionFileMenu::ImportResult OptionFileMenu::Import(const QString &path, const CSystemSettings &system,
                                                    ImportedOptions &imported)
{
    const IniFile ini(path);
    // Unreadable covers a missing path, something that is not a regular file, a file without read
    // permission, and a file that is not intact.
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable() || !ini.IsIntact())
        return ImportResult::Unreadable;
    ImportedOptions read;
    read.store = std::make_unique<CIniFileStore>(path, kSection);
    // The options read through a raw pointer to the store; store is declared first in
    // ImportedOptions, so it is destroyed after the options.
    read.options = std::make_unique<CUserOptions>(read.store.get(), system);
    if (!HoldsAnOption(ini, *read.options))
        return ImportResult::NoOptions;
    read.options->LoadQuiet();
    // imported is only assigned on success; on either failure the caller's object keeps what it
    // held.
    imported = std::move(read);
    return ImportResult::Imported;
}

QString OptionFileMenu::ImportFailureMessage(ImportResult result, const QString &path)
{
    // Every result other than NoOptions gets the could-not-read wording.
    if (result == ImportResult::NoOptions)
        return QStringLiteral("%1 にはオプション設定が含まれていません。").arg(path);
    return QStringLiteral("%1 を読み込めませんでした。").arg(path);
}

QString OptionFileMenu::ExportFailureMessage(const QString &path)
{
    return QStringLiteral("%1 にオプション設定を保存できませんでした。").arg(path);
}
