/*
 * Keeps the learners in memory as names_, selection_ and currentName_, filled once by Load. Each
 * command first asks the window, then checks the in-memory list for refused cases, writes through
 * the store in one WriteOrTell transaction, and changes names_ only once that write succeeded. The
 * user-name system setting is rewritten on OK and when the current learner is renamed. Option
 * files go through a UserOptionFiles built without a database handle.
 */
#include "app/learners/LearnerManager.h"

#include "app/learners/LearnerManagerUi.h"
#include "app/learners/LearnerStorePort.h"
#include "platform/Trace.h"
#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/SqlFormat.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/UserProperty.h"

const QString LearnerManager::kDuplicateNameMessage = QStringLiteral("既にその名前は存在します。");
const QString LearnerManager::kAddFailedMessage = QStringLiteral("失敗しました。");
const QString LearnerManager::kRenameFailedMessage = QStringLiteral("変更に失敗しました");
const QString LearnerManager::kOnlyLearnerMessage =
    QStringLiteral("利用者が１人しかいないので、削除できません。まず最初に利用者を追加してください。");
const QString LearnerManager::kCurrentLearnerMessage =
    QStringLiteral("現在の利用者は削除できません。\n別の利用者に変更してから削除してください。");
const QString LearnerManager::kDeleteCaption = QStringLiteral("削除警告");
const QString LearnerManager::kDeleteFailedMessage = QStringLiteral("削除に失敗しました");
const QString LearnerManager::kNoSelectionMessage = QStringLiteral("利用者を選択してください。");
const QString LearnerManager::kChangeCaption = QStringLiteral("変更確認");
const QString LearnerManager::kListFailedMessage = QStringLiteral("利用者の一覧を読み込めませんでした。");

LearnerManager::LearnerManager(LearnerStorePort &store, CSystemSettings &system, CUserOptions &options,
                               LearnerManagerUi &ui)
    : store_(store), system_(system), options_(options), ui_(ui)
{
}

bool LearnerManager::Load()
{
    QStringList names;
    // The names are read into a local so that a failed read leaves names_ as it was.
    if (!store_.ReadOrTell([&names](const sqliteplus::StatementPtr &handle) { return zdb3::GetUserNames(handle, names); },
                           kListFailedMessage))
        return false;
    names_ = names;
    currentName_ = system_[SystemSetting::UserName].Value();
    for (int i = 0; i < names_.size(); ++i)
        Trace(SqlFormatArgs(u"username %d : /%s/ vs /%s/\n", i, names_[i], currentName_));
    // indexOf gives -1 when user-name names no listed learner; OK then refuses until a row is
    // chosen.
    selection_ = names_.indexOf(currentName_);
    Trace(SqlFormatArgs(u"idx on registry : %d\n", selection_));
    return true;
}

void LearnerManager::Select(int index)
{
    // Any index outside the list, including -1 from an emptied list, becomes -1.
    selection_ = index >= 0 && index < names_.size() ? index : -1;
}

void LearnerManager::OnAdd()
{
    QString name;
    if (!ui_.AskNewUserName(name))
        return;
    // The check runs against the in-memory list and is case-sensitive.
    if (names_.contains(name)) {
        ui_.ShowMessage(kDuplicateNameMessage);
        return;
    }
    // The learner's row and the profile naming its new file are one transaction. The file is
    // written once that has committed: a transaction tried again after another program's
    // lock then finds the same name free, and a learner not stored leaves no file behind.
    UserOptionFiles::FileName file;
    const bool added = store_.WriteOrTell(
        [&](const sqliteplus::StatementPtr &handle) {
            const int uid = zdb3::AddUser(handle, name);
            if (uid < 0)
                return false;
            // file is captured by reference, so the name written after commit is the one from the
            // attempt that succeeded.
            file = OptionFiles().MakeUserOptionFileName(uid);
            zdb3::UserProperty profile(uid);
            profile.option_filename = file.name;
            return profile.Save(handle);
        },
        kAddFailedMessage);
    if (!added)
        return;
    Trace(SqlFormatArgs(u" new user optionfile : /%s/\n", file.path));
    // A failed file write is only traced; the learner stays added.
    if (!OptionFiles().SaveUserOptionFile(file.path))
        TraceError("writing the new learner's option file failed\n");
    // New names go to the end, so the selected index still points at the same learner.
    names_.append(name);
}

void LearnerManager::OnRename()
{
    if (selection_ < 0)
        return;
    const QString oldName = names_[selection_];
    QString newName;
    // A cancel or an unchanged name leaves everything as it was.
    if (!ui_.AskRenamedUserName(oldName, newName) || newName == oldName)
        return;
    // Two learners of one name could no longer be told apart: each is found by its name.
    if (names_.contains(newName)) {
        ui_.ShowMessage(kDuplicateNameMessage);
        return;
    }
    // The learner is found by its name in the transaction that renames it.
    if (!store_.WriteOrTell(
            [&](const sqliteplus::StatementPtr &handle) { return zdb3::RenameUserNamed(handle, oldName, newName); },
            kRenameFailedMessage))
        return;
    if (oldName == currentName_) {
        currentName_ = newName;
        // The program finds its learner by user-name; left behind, the next start would
        // take the old name for a new learner.
        SaveUserName(newName);
    }
    names_[selection_] = newName;
}

void LearnerManager::OnDelete()
{
    // This is checked before the selection, so a single learner is refused even with nothing
    // selected.
    if (names_.size() == 1) {
        ui_.ShowMessage(kOnlyLearnerMessage);
        return;
    }
    if (selection_ < 0)
        return;
    const QString name = names_[selection_];
    if (name == currentName_) {
        ui_.ShowMessage(kCurrentLearnerMessage);
        return;
    }
    const QString question = QStringLiteral("利用者 ") + name + QStringLiteral(" を削除してもよろしいですか？\n\n＜注意＞")
                             + name + QStringLiteral(" さんの履歴は全て削除されます。");
    if (!ui_.AskYesNo(question, kDeleteCaption))
        return;
    if (!store_.WriteOrTell(
            [&](const sqliteplus::StatementPtr &handle) { return zdb3::DeleteUserHistoryNamed(handle, name); },
            kDeleteFailedMessage))
        return;
    names_.removeAt(selection_);
    // Removal shifts the indices, so the selection moves to the current learner: with [A,B,C], C
    // current, deleting B at 1 gives [A,C] and selection 1.
    selection_ = names_.indexOf(currentName_);
}

void LearnerManager::OnProperties()
{
    if (selection_ < 0) {
        ui_.ShowMessage(kNoSelectionMessage);
        return;
    }
    ui_.EditUserProperties(names_[selection_]);
}

bool LearnerManager::OnOk()
{
    if (selection_ < 0) {
        ui_.ShowMessage(kNoSelectionMessage);
        return false;
    }
    const QString name = names_[selection_];
    // When the selection is already the current learner, no question is asked, but the setting is
    // still saved.
    if (name != currentName_
        && !ui_.AskYesNo(QStringLiteral("利用者を") + name + QStringLiteral("に変更しますか？"), kChangeCaption))
        return false;
    SaveUserName(name);
    // A failed save is only traced; the window still closes.
    if (!options_.Save())
        TraceError("saving registry entries (user) failed\n");
    return true;
}

UserOptionFiles LearnerManager::OptionFiles() const
{
    // Only the files are reached here; the rows go through the store.
    return UserOptionFiles(sqliteplus::StatementPtr(), system_, options_);
}

void LearnerManager::SaveUserName(const QString &name)
{
    // The setting changes in memory first; if saving fails, it stays changed in memory and the
    // failure is only traced.
    system_[SystemSetting::UserName].Set(name);
    if (!system_.Save())
        TraceError("saving registry entries (system) failed\n");
}
