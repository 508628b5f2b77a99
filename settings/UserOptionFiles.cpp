/*
 * Manages each learner's option file. Names come from the learner's user_property row and are
 * joined onto the options folder taken from the system settings. Contents move between a file and
 * the options in force through a temporary CUserOptions on a CIniFileStore of section ZEL, with
 * CopyAll run in the direction of the move. CreateUserOptionFile and AssignNewUserOptionFile both
 * end in StoreNewFile, which picks a free name, stores it in the row and writes the options in
 * force there.
 */
#include "settings/UserOptionFiles.h"

#include "platform/Trace.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/SqlFormat.h"
#include "db/zdb3/UserProperty.h"
#include "settings/CIniFileStore.h"
#include "platform/FileUtils.h"

#include <QFileInfo>

namespace {

const QString kOptionFileSection = QStringLiteral("ZEL");
constexpr int kLastFileNumber = 99;

// A learner's file is there only when the row names one and it is a file: an empty name
// would make the options folder itself look like the file.
bool IsOptionFile(const QString &name, const QString &path)
{
    return !name.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

UserOptionFiles::UserOptionFiles(sqliteplus::StatementPtr handle, const CSystemSettings &system,
                                 CUserOptions &optionsInForce)
    : handle_(std::move(handle)), system_(system), options_(optionsInForce)
{
}

QString UserOptionFiles::JoinPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

QString UserOptionFiles::GetOptionsFolderPath(const QString &name) const
{
    return JoinPath(system_[SystemSetting::RegistryInifileFolderPath].Value(), name);
}

UserOptionFiles::FileName UserOptionFiles::MakeUserOptionFileName(int uid) const
{
    FileName file;
    // For uid 7 this tries user07.ini, then user07_01.ini up to user07_99.ini, and stops at the
    // first that does not exist; when all exist, the loop leaves the _99 name in file.
    for (int i = 0; i <= kLastFileNumber; ++i) {
        file.name = i == 0 ? SqlFormatArgs(u"user%02d.ini", uid) : SqlFormatArgs(u"user%02d_%02d.ini", uid, i);
        file.path = GetOptionsFolderPath(file.name);
        if (!FileExists(file.path))
            break;
    }
    return file;
}

QString UserOptionFiles::GetUserOptionFilePath(int uid) const
{
    zdb3::UserProperty profile(uid);
    if (!profile.Load(handle_) || profile.option_filename.isEmpty())
        return QString();
    return GetOptionsFolderPath(profile.option_filename);
}

bool UserOptionFiles::SaveUserOptionFile(const QString &path) const
{
    if (path.isEmpty())
        return false;
    CIniFileStore store(path, kOptionFileSection);
    CUserOptions file(&store, system_);
    // CopyAll only sets values; nothing reaches the file until Save.
    options_.CopyAll(file);
    return file.Save();
}

bool UserOptionFiles::LoadUserOptionFile(const QString &path, CSettingsChooser &chooser)
{
    if (path.isEmpty())
        return false;
    // A file that is gone would read as all defaults; the learner keeps the options in
    // force instead, and they become the file.
    if (!QFileInfo(path).isFile())
        return SaveUserOptionFile(path);
    CIniFileStore store(path, kOptionFileSection);
    CUserOptions file(&store, system_);
    // A cancelled skin question returns before CopyAll, so the options in force stay unchanged.
    if (!file.Load(chooser))
        return false;
    return file.CopyAll(options_);
}

bool UserOptionFiles::CreateUserOptionFile(int uid)
{
    zdb3::UserProperty profile(uid);
    // The result of Load is not checked; IsOptionFile decides, and an empty name leads to a new
    // file.
    profile.Load(handle_);
    Trace(SqlFormatArgs(u" optionfile : /%s/\n", profile.option_filename));
    if (IsOptionFile(profile.option_filename, GetOptionsFolderPath(profile.option_filename)))
        return true;
    return StoreNewFile(profile);
}

bool UserOptionFiles::AssignNewUserOptionFile(int uid)
{
    zdb3::UserProperty profile(uid);
    profile.Load(handle_);
    return StoreNewFile(profile);
}

bool UserOptionFiles::StoreNewFile(zdb3::UserProperty &profile)
{
    const FileName file = MakeUserOptionFileName(profile.uid);
    Trace(SqlFormatArgs(u" new path : /%s/\n", file.path));
    Trace(SqlFormatArgs(u" new user optionfile : /%s/\n", file.name));
    profile.option_filename = file.name;
    // The file is written even when the row fails to save; the result is true only when both
    // succeeded.
    const bool stored = profile.Save(handle_);
    const bool written = SaveUserOptionFile(file.path);
    return stored && written;
}
