#include "app/maindialog/CurrentSection.h"

#include "app/maindialog/CurrentSectionApp.h"
#include "app/maindialog/CurrentSectionUi.h"
#include "app/choosers/StudyModeNames.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Section.h"
#include "db/StudyContext.h"

#include <algorithm>
#include <array>

const QString CurrentSection::kSampleSectionPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
const QString CurrentSection::kChooserPrompt = QStringLiteral("学習する問題集を選択してください");
const QString CurrentSection::kMissingSectionMessage =
    QStringLiteral("そのような問題集（またはフォルダ）は存在しません。");
const QString CurrentSection::kFolderChosenText =
    QStringLiteral("フォルダが選ばれています。学習するには、その中の問題集を選択してください");
const QString CurrentSection::kNoQuestionText =
    QStringLiteral("この問題集には学習できる問題（正解文のある問題）がありません");

namespace {

constexpr std::array<UserOption::Text, RecentSectionList::kRecentCount> kRecentOptions = {
    UserOption::RecentSectionPath01, UserOption::RecentSectionPath02, UserOption::RecentSectionPath03,
    UserOption::RecentSectionPath04, UserOption::RecentSectionPath05};

// A set without a usable question cannot be studied; a folder has none.
bool HasQuestions(const sqliteplus::StatementPtr &handle, int sid)
{
    return sid >= 0 && zdb3::Section(handle, sid).HasUsableQuestion();
}

} // namespace

CurrentSection::CurrentSection(sqliteplus::StatementPtr handle, StudyContext &context, CUserOptions &options,
                               CurrentSectionApp &app, CurrentSectionUi &ui)
    : handle_(std::move(handle)), context_(context), options_(options), app_(app), ui_(ui)
{
}

QString CurrentSection::EmptySetReason() const
{
    if (!emptySet_)
        return QString();
    return zdb3::GetElementType(handle_, context_.sid) == zdb3::kFolderType ? kFolderChosenText : kNoQuestionText;
}

bool CurrentSection::LoadRecentSections()
{
    QStringList recent;
    for (const UserOption::Text &option : kRecentOptions)
        recent.append(options_[option].Value());
    path_ = options_[UserOption::LastSection].Value();
    const bool firstRun = path_.isEmpty();
    const QString wanted = firstRun ? kSampleSectionPath : path_;

    const bool exists = app_.SelectSectionByPath(wanted);
    if (exists)
        path_ = wanted;
    emptySet_ = !exists || !HasQuestions(handle_, context_.sid);
    if (!firstRun && !emptySet_) {
        recent_.Reset(path_, recent);
        return true;
    }
    // The recent sets are listed before the chooser opens, so that remembering the set
    // chosen there keeps them.
    recent_.Reset(QString(), recent);
    OnSelectSection();
    KeepUnlistedCurrentSection(exists);
    if (!CurrentElementExists())
        return false;
    if (firstRun)
        ui_.AddFirstSectionToSmartLearning();
    return true;
}

void CurrentSection::KeepUnlistedCurrentSection(bool currentExists)
{
    const bool listed = !recent_.IsChooser(0) && recent_.PathAt(0) == path_;
    if (currentExists && !listed)
        RememberSection(path_);
}

bool CurrentSection::CurrentElementExists() const
{
    return zdb3::CountSectionElement(handle_, context_.sid);
}

void CurrentSection::OnSelectSection()
{
    ui_.CloseSplash();
    for (;;) {
        QString chosenPath;
        int chosenId = -1;
        if (!ui_.ChooseSection(kChooserPrompt, path_, context_.sid, chosenPath, chosenId)) {
            recent_.Select(0);
            return;
        }
        if (zdb3::CountSectionElement(handle_, chosenId) && MakeCurrent(chosenPath))
            return;
        ui_.ShowMessage(kMissingSectionMessage);
    }
}

void CurrentSection::OnRecentSectionSelected(int index)
{
    if (index < 0 || index >= recent_.Count())
        return;
    if (recent_.IsChooser(index)) {
        OnSelectSection();
        return;
    }
    if (index == 0)
        return;
    if (!MakeCurrent(recent_.PathAt(index))) {
        // The set was deleted meanwhile: the set that was current stays so.
        recent_.Select(0);
        ui_.ShowMessage(kMissingSectionMessage);
    }
}

bool CurrentSection::SelectSectionByPath(const QString &path)
{
    return MakeCurrent(path);
}

void CurrentSection::MakeModeCurrent(int mid)
{
    ApplyMode(mid);
}

bool CurrentSection::MakeCurrent(const QString &path)
{
    if (!app_.SelectSectionByPath(path))
        return false;
    path_ = path;
    emptySet_ = !HasQuestions(handle_, context_.sid);
    RememberSection(path);
    ui_.RefreshView();
    return true;
}

void CurrentSection::RememberSection(const QString &path)
{
    recent_.Remember(path);
    const QStringList recent = recent_.RecentPaths();
    for (int n = 0; n < RecentSectionList::kRecentCount; ++n)
        options_[kRecentOptions[n]].Set(recent[n]);
    options_[UserOption::LastSection].Set(path);
    options_.SaveState();
}

void CurrentSection::SelectCurrentModeInCombo()
{
    modeIndex_ = std::max(0, StudyModeListIndex(context_.mid));
}

void CurrentSection::OnModeComboChanged(int index)
{
    if (index < 0 || index >= int(kStudyModeListOrder.size()))
        return;
    const int mid = kStudyModeListOrder[index];
    if (!app_.CheckSpeechForMode(mid)) {
        SelectCurrentModeInCombo();
        return;
    }
    ApplyMode(mid);
}

void CurrentSection::SelectStudyMode(int mid)
{
    if (StudyModeListIndex(mid) < 0 || !app_.CheckSpeechForMode(mid))
        return;
    ApplyMode(mid);
}

void CurrentSection::OnChooseMode()
{
    int mid = context_.mid;
    if (ui_.ChooseMode(mid))
        SelectStudyMode(mid);
}

void CurrentSection::ApplyMode(int mid)
{
    context_.mid = mid;
    options_[UserOption::StudyMode].Set(mid);
    modeIndex_ = StudyModeListIndex(mid);
    ui_.RefreshView();
    options_.SaveState();
}
