#include "app/learners/LearnerProperties.h"

#include "app/learners/LearnerStorePort.h"
#include "db/zdb3/Learners.h"
#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"

#include <QDir>

const QString LearnerProperties::kReadFailedMessage = QStringLiteral("利用者のプロパティを読み込めませんでした。");
const QString LearnerProperties::kLoadFailedMessage = QStringLiteral("ユーザオプションファイルの読み込みに失敗しました。");
const QString LearnerProperties::kStoreFailedMessage = QStringLiteral("変更に失敗しました");

LearnerProperties::LearnerProperties(LearnerStorePort &store, const CSystemSettings &system, CUserOptions &options,
                                     QString name, int currentUid)
    : store_(store), system_(system), options_(options), currentUid_(currentUid), name_(std::move(name))
{
}

bool LearnerProperties::Load()
{
    zdb3::UserProperty profile(-1);
    const bool read = store_.ReadOrTell(
        [&](const sqliteplus::StatementPtr &handle) {
            profile = zdb3::UserProperty(zdb3::GetUserIdByName(handle, name_));
            return profile.uid >= 0 && profile.LoadIfAny(handle);
        },
        kReadFailedMessage);
    if (!read)
        return false;
    profile_ = profile;
    const QDir folder(system_[SystemSetting::RegistryInifileFolderPath].Value());
    fileNames_ = folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    return true;
}

int LearnerProperties::OptionFileIndex() const
{
    const int index = fileNames_.indexOf(profile_.option_filename);
    if (index >= 0)
        return index;
    return fileNames_.isEmpty() ? -1 : 0;
}

bool LearnerProperties::Apply(int mode, const QString &fileName, CSettingsChooser &chooser)
{
    const bool newFile = !fileName.isEmpty() && fileName != profile_.option_filename;
    const bool exchange = newFile && profile_.uid == currentUid_;
    // The options in force before the exchange, put back when the profile is not stored: the
    // learner would otherwise study with one file's options under a profile naming another.
    // Only copied, never saved, so it needs no store.
    CUserOptions before(nullptr, system_);
    options_.CopyAll(before);
    if (exchange && !ExchangeOptions(fileName, chooser)) {
        store_.Tell(kLoadFailedMessage);
        return false;
    }
    zdb3::UserProperty changed = profile_;
    changed.mid = mode;
    if (newFile)
        changed.option_filename = fileName;
    if (!store_.WriteOrTell([&changed](const sqliteplus::StatementPtr &handle) { return changed.Save(handle); },
                            kStoreFailedMessage)) {
        if (exchange)
            before.CopyAll(options_);
        return false;
    }
    profile_ = changed;
    return true;
}

bool LearnerProperties::ExchangeOptions(const QString &fileName, CSettingsChooser &chooser)
{
    UserOptionFiles files = OptionFiles();
    // The file the profile named when it was read: the options in force are its learner's.
    if (!profile_.option_filename.isEmpty())
        files.SaveUserOptionFile(files.GetOptionsFolderPath(profile_.option_filename));
    return files.LoadUserOptionFile(files.GetOptionsFolderPath(fileName), chooser);
}

UserOptionFiles LearnerProperties::OptionFiles() const
{
    // Only the files are reached here; the profile goes through the store.
    return UserOptionFiles(sqliteplus::StatementPtr(), system_, options_);
}
