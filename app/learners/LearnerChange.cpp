#include "app/learners/LearnerChange.h"

#include "app/learners/LearnerStorePort.h"
#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"
#include "db/StudyContext.h"

const QString LearnerChange::kFailedMessage = QStringLiteral("利用者を変更できませんでした。");

LearnerChange::LearnerChange(LearnerStorePort &store, const CSystemSettings &system, CUserOptions &options,
                             StudyContext &context)
    : store_(store), system_(system), options_(options), context_(context)
{
}

LearnerChange::Outcome LearnerChange::Apply(CSettingsChooser &chooser)
{
    // The rows are read first and written only when something lacks its row or file name:
    // a change between learners who have both waits for no other program's write.
    Learners learners;
    const auto read = [&](bool settle) {
        return [this, settle, &learners](const sqliteplus::StatementPtr &handle) {
            learners = Learners();
            return ReadLearners(handle, settle, learners);
        };
    };
    if (!store_.ReadOrTell(read(false), kFailedMessage))
        return Outcome();
    if (NeedsWrite(learners) && !store_.WriteOrTell(read(true), kFailedMessage))
        return Outcome();

    UserOptionFiles files = OptionFiles();
    // The options in force are the previous learner's until here. The files are written once
    // the rows naming them are stored: a missing file is made from the options in force.
    if (!learners.previousFile.isEmpty())
        files.SaveUserOptionFile(files.GetOptionsFolderPath(learners.previousFile));
    context_.uid = learners.uid;
    files.LoadUserOptionFile(files.GetOptionsFolderPath(learners.file), chooser);

    Outcome outcome;
    outcome.changed = true;
    outcome.uid = learners.uid;
    outcome.profileMode = learners.mode >= 0 ? learners.mode : -1;
    return outcome;
}

bool LearnerChange::ReadLearners(const sqliteplus::StatementPtr &handle, bool settle, Learners &out) const
{
    const int previousUid = context_.uid;
    if (previousUid >= 0 && !ReadFileName(handle, previousUid, settle, out.previousFile, nullptr))
        return false;
    const QString name = system_[SystemSetting::UserName].Value();
    out.uid = zdb3::GetUserIdByName(handle, name);
    if (out.uid < 0 && settle)
        out.uid = zdb3::AddUser(handle, name);
    if (out.uid < 0)
        return !settle;
    return ReadFileName(handle, out.uid, settle, out.file, &out.mode);
}

bool LearnerChange::ReadFileName(const sqliteplus::StatementPtr &handle, int uid, bool settle, QString &file,
                                 int *mode) const
{
    zdb3::UserProperty profile(uid);
    if (!profile.LoadIfAny(handle))
        return false;
    if (profile.option_filename.isEmpty() && settle) {
        // Made only once the transaction has committed, so a retry finds the same name free.
        profile.option_filename = OptionFiles().MakeUserOptionFileName(uid).name;
        if (!profile.Save(handle))
            return false;
    }
    file = profile.option_filename;
    if (mode)
        *mode = profile.mid;
    return true;
}

bool LearnerChange::NeedsWrite(const Learners &learners) const
{
    return (context_.uid >= 0 && learners.previousFile.isEmpty()) || learners.uid < 0 || learners.file.isEmpty();
}

UserOptionFiles LearnerChange::OptionFiles() const
{
    // Only the files are reached here; the rows go through the store.
    return UserOptionFiles(sqliteplus::StatementPtr(), system_, options_);
}
