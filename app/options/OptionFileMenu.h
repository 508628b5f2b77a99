#pragma once

#include "settings/CIniFileStore.h"
#include "settings/CUserOptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CSystemSettings;

// Options read from an option file, with the store they were read through.
struct ImportedOptions
{
    std::unique_ptr<CIniFileStore> store;
    std::unique_ptr<CUserOptions> options;
};

// The option files of the options folder as the "高度な設定" menu offers them, and the
// export and import of the options through such a file (section "ZEL").
class OptionFileMenu
{
public:
    static constexpr int kFirstCommand = 2001;
    static constexpr int kLastCommand = 2100;
    static constexpr int kMaxFiles = (kLastCommand - kFirstCommand + 1) / 2;

    enum class Kind { Load, Overwrite };
    struct Entry
    {
        Kind kind;
        QString path;
    };
    // One item of a submenu.
    struct Item
    {
        int command;
        QString text;
    };

    // The "*.ini" files of the folder in name order, at most kMaxFiles of them.
    void Scan(const QString &folder);
    int FileCount() const { return int(files_.size()); }

    // The items of "読み込み(&L)" and of "保存(&S)" from the top: the k-th file has the text
    // "%d : %s" and the commands 2001 + 2(k-1) and 2002 + 2(k-1); the last file is on top.
    std::vector<Item> LoadItems() const;
    std::vector<Item> SaveItems() const;
    // The entry a command stands for; none for a command outside the list.
    std::optional<Entry> EntryOf(int command) const;

    enum class ImportResult { Imported, Unreadable, NoOptions };
    static const QString kLoadQuestion;  // "%s からオプション設定を読み込んでよろしいですか？"
    static const QString kSaveQuestion;  // "%s にオプション設定を上書き保存してよろしいですか？"

    // Writes the options into the file; false when it could not be written.
    static bool Export(const QString &path, const CUserOptions &options, const CSystemSettings &system);
    // Reads the file into imported (a key the file lacks gives its default). A file that
    // cannot be read, or that holds no option under [ZEL], imports nothing.
    static ImportResult Import(const QString &path, const CSystemSettings &system,
                               ImportedOptions &imported);
    static QString ImportFailureMessage(ImportResult result, const QString &path);
    static QString ExportFailureMessage(const QString &path);

private:
    QStringList files_;
};
