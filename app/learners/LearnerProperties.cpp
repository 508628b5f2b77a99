#include "app/learners/LearnerProperties.h"

#include "db/zdb3/Learners.h"
#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"

#include <QDir>

const QString LearnerProperties::kLoadFailedMessage = QStringLiteral("ユーザオプションファイルの読み込みに失敗しました。");
const QString LearnerProperties::kStoreFailedMessage = QStringLiteral("変更に失敗しました");

LearnerProperties::LearnerProperties(sqliteplus::StatementPtr handle, const CSystemSettings &system,
                                     CUserOptions &options, int uid, int currentUid)
    : handle_(std::move(handle)), system_(system), options_(options), currentUid_(currentUid), profile_(uid)
{
    name_ = zdb3::GetUserName(handle_, uid);
    profile_.Load(handle_);
    const QDir folder(system_[SystemSetting::RegistryInifileFolderPath].Value());
    fileNames_ = folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
}

int LearnerProperties::OptionFileIndex() const
{
    const int index = fileNames_.indexOf(profile_.option_filename);
    if (index >= 0)
        return index;
    return fileNames_.isEmpty() ? -1 : 0;
}

QString LearnerProperties::Apply(int mode, const QString &fileName, CSettingsChooser &chooser)
{
    const bool newFile = !fileName.isEmpty() && fileName != profile_.option_filename;
    if (newFile && profile_.uid == currentUid_ && !ExchangeOptions(fileName, chooser))
        return kLoadFailedMessage;
    zdb3::UserProperty changed = profile_;
    changed.mid = mode;
    if (newFile)
        changed.option_filename = fileName;
    if (!changed.Save(handle_))
        return kStoreFailedMessage;
    profile_ = changed;
    return QString();
}

bool LearnerProperties::ExchangeOptions(const QString &fileName, CSettingsChooser &chooser)
{
    UserOptionFiles files(handle_, system_, options_);
    const QString oldPath = files.GetUserOptionFilePath(profile_.uid);
    if (!oldPath.isEmpty())
        files.SaveUserOptionFile(oldPath);
    return files.LoadUserOptionFile(files.GetOptionsFolderPath(fileName), chooser);
}
