#include "app/learners/LearnerManager.h"

#include "app/learners/LearnerManagerUi.h"
#include "app/learners/UserLookups.h"
#include "platform/Trace.h"
#include "settings/UserOptionFiles.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "db/SqlFormat.h"
#include "db/zdb3/Learners.h"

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

LearnerManager::LearnerManager(sqliteplus::StatementPtr handle, CSystemSettings &system, CUserOptions &options,
                               LearnerManagerUi &ui)
    : handle_(std::move(handle)), system_(system), options_(options), ui_(ui)
{
    currentName_ = system_[SystemSetting::UserName].Value();
    names_ = GetAllUserNames(handle_);
    for (int i = 0; i < names_.size(); ++i)
        Trace(SqlFormatArgs(u"username %d : /%s/ vs /%s/\n", i, names_[i], currentName_));
    selection_ = names_.indexOf(currentName_);
    Trace(SqlFormatArgs(u"idx on registry : %d\n", selection_));
}

void LearnerManager::Select(int index)
{
    selection_ = index >= 0 && index < names_.size() ? index : -1;
}

int LearnerManager::SelectedUid() const
{
    return zdb3::GetUserIdByName(handle_, names_[selection_]);
}

void LearnerManager::OnAdd()
{
    QString name;
    if (!ui_.AskNewUserName(name))
        return;
    if (names_.contains(name)) {
        ui_.ShowMessage(kDuplicateNameMessage);
        return;
    }
    const int uid = zdb3::AddUser(handle_, name);
    if (uid < 0) {
        ui_.ShowMessage(kAddFailedMessage);
        return;
    }
    UserOptionFiles(handle_, system_, options_).AssignNewUserOptionFile(uid);
    names_.append(name);
}

void LearnerManager::OnRename()
{
    if (selection_ < 0)
        return;
    const QString oldName = names_[selection_];
    QString newName;
    if (!ui_.AskRenamedUserName(oldName, newName) || newName == oldName)
        return;
    // Two learners of one name could no longer be told apart: each is found by its name.
    if (names_.contains(newName)) {
        ui_.ShowMessage(kDuplicateNameMessage);
        return;
    }
    if (!zdb3::RenameUser(handle_, SelectedUid(), newName)) {
        ui_.ShowMessage(kRenameFailedMessage);
        return;
    }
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
    if (!zdb3::DeleteUserHistory(handle_, SelectedUid())) {
        ui_.ShowMessage(kDeleteFailedMessage);
        return;
    }
    names_.removeAt(selection_);
    selection_ = names_.indexOf(currentName_);
}

void LearnerManager::OnProperties()
{
    if (selection_ < 0) {
        ui_.ShowMessage(kNoSelectionMessage);
        return;
    }
    ui_.EditUserProperties(SelectedUid());
}

bool LearnerManager::OnOk()
{
    if (selection_ < 0) {
        ui_.ShowMessage(kNoSelectionMessage);
        return false;
    }
    const QString name = names_[selection_];
    if (name != currentName_
        && !ui_.AskYesNo(QStringLiteral("利用者を") + name + QStringLiteral("に変更しますか？"), kChangeCaption))
        return false;
    SaveUserName(name);
    if (!options_.Save())
        TraceError("saving registry entries (user) failed\n");
    return true;
}

void LearnerManager::SaveUserName(const QString &name)
{
    system_[SystemSetting::UserName].Set(name);
    if (!system_.Save())
        TraceError("saving registry entries (system) failed\n");
}
