#include "app/learners/LearnerChange.h"

#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"
#include "db/StudyContext.h"

LearnerChange::LearnerChange(sqliteplus::StatementPtr handle, const CSystemSettings &system, CUserOptions &options,
                             StudyContext &context)
    : handle_(std::move(handle)), system_(system), options_(options), context_(context)
{
}

LearnerChange::Outcome LearnerChange::Apply(CSettingsChooser &chooser)
{
    UserOptionFiles files(handle_, system_, options_);
    const int previousUid = context_.uid;
    // The options in force are the previous learner's until here.
    if (previousUid >= 0) {
        const QString previousPath = files.GetUserOptionFilePath(previousUid);
        if (previousPath.isEmpty())
            files.CreateUserOptionFile(previousUid);
        else
            files.SaveUserOptionFile(previousPath);
    }

    const QString name = system_[SystemSetting::UserName].Value();
    int uid = zdb3::GetUserIdByName(handle_, name);
    if (uid < 0)
        uid = zdb3::AddUser(handle_, name);
    Outcome outcome;
    if (uid < 0)
        return outcome;
    context_.uid = uid;
    outcome.changed = true;
    outcome.uid = uid;

    const QString path = files.GetUserOptionFilePath(uid);
    if (path.isEmpty())
        files.CreateUserOptionFile(uid);
    else
        files.LoadUserOptionFile(path, chooser);

    zdb3::UserProperty profile(uid);
    if (profile.Load(handle_) && profile.mid >= 0)
        outcome.profileMode = profile.mid;
    return outcome;
}
