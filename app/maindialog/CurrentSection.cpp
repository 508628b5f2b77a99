/*
 * Keeps the current question set and study mode: the set id in the study context, its path,
 * whether it holds questions to study, and the recent-set list stored in the user options. At
 * start-up, LoadRecentSections takes the last set, or the sample set on a first run. It opens the
 * chooser when that set is missing or empty. The changes of set made here go through
 * BecomeCurrent, and the changes of mode go through ApplyMode; both save the options and ask the
 * window to refresh. A set's contents are read only under a read snapshot, so while another
 * program holds the database they stay Unread for the refresh to read.
 */
#include "app/maindialog/CurrentSection.h"

#include "app/maindialog/CurrentSectionApp.h"
#include "app/maindialog/CurrentSectionUi.h"
#include "app/choosers/StudyModeNames.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/LockPatience.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Section.h"
#include "db/StudyContext.h"

#include <algorithm>
#include <array>

// The set tried on a first run, when no last set is saved.
const QString CurrentSection::kSampleSectionPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
const QString CurrentSection::kChooserPrompt = QStringLiteral("学習する問題集を選択してください");
const QString CurrentSection::kMissingSectionMessage =
    QStringLiteral("そのような問題集（またはフォルダ）は存在しません。");
const QString CurrentSection::kFolderChosenText =
    QStringLiteral("フォルダが選ばれています。学習するには、その中の問題集を選択してください");
const QString CurrentSection::kNoQuestionText =
    QStringLiteral("この問題集には学習できる問題（正解文のある問題）がありません");

namespace {

// The option slots that hold the recent list, in the list's order: entry n of RecentPaths is saved
// to slot n.
constexpr std::array<UserOption::Text, RecentSectionList::kRecentCount> kRecentOptions = {
    UserOption::RecentSectionPath01, UserOption::RecentSectionPath02, UserOption::RecentSectionPath03,
    UserOption::RecentSectionPath04, UserOption::RecentSectionPath05};

} // namespace

CurrentSection::CurrentSection(sqliteplus::StatementPtr handle, StudyContext &context, CUserOptions &options,
                               CurrentSectionApp &app, CurrentSectionUi &ui)
    : handle_(std::move(handle)), context_(context), options_(options), app_(app), ui_(ui)
{
}

// A set without a usable question cannot be studied; a folder has none.
CurrentSection::Contents CurrentSection::ReadContentsOf(const sqliteplus::StatementPtr &handle, int sid)
{
    // A negative sid means no set and gives NoQuestion without a read. The folder test comes first
    // because a folder holds no questions of its own.
    if (sid >= 0 && zdb3::GetElementType(handle, sid) == zdb3::kFolderType)
        return Contents::Folder;
    const bool questions = sid >= 0 && zdb3::Section(handle, sid).HasUsableQuestion();
    return questions ? Contents::Questions : Contents::NoQuestion;
}

QString CurrentSection::EmptySetReason() const
{
    switch (contents_) {
    case Contents::Folder:
        return kFolderChosenText;
    case Contents::NoQuestion:
        return kNoQuestionText;
    case Contents::Unread:
    case Contents::Questions:
        break;
    }
    return QString();
}

bool CurrentSection::ReadContents()
{
    // Only Unread needs the database; a known result stays until the set changes.
    if (contents_ != Contents::Unread)
        return true;
    // Waits at most kReadPatienceMsec for another program's lock. Without a snapshot the contents
    // stay Unread, and false tells the caller to read them later.
    const ReadSnapshot snapshot(*handle_->GetConnection(), kReadPatienceMsec);
    if (!snapshot.Taken())
        return false;
    contents_ = ReadContentsOf(handle_, context_.sid);
    return true;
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
    // A set that does not exist counts as empty at once, with no read.
    contents_ = exists ? Contents::Unread : Contents::NoQuestion;
    // A set whose contents another program keeps from being read now is not taken for
    // empty: the window's refresh reads them.
    const bool emptySet = !exists || (ReadContents() && IsEmptySet());
    // Only a saved last set that exists and is not known to be empty is kept without asking.
    if (!firstRun && !emptySet) {
        recent_.Reset(path_, recent);
        return true;
    }
    // The recent sets are listed before the chooser opens, so that remembering the set
    // chosen there keeps them.
    recent_.Reset(QString(), recent);
    OnSelectSection();
    // When the chooser closed without a choice, the set that still exists is written into the list
    // and the options too.
    KeepUnlistedCurrentSection(exists);
    // False when the current sid names no element, for example a missing set with the chooser
    // cancelled.
    if (!CurrentElementExists())
        return false;
    if (firstRun)
        ui_.AddFirstSectionToSmartLearning();
    return true;
}

void CurrentSection::KeepUnlistedCurrentSection(bool currentExists)
{
    // Entry 0 counts only when it is a set and not the chooser entry.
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
    // Picking the root shows the message and opens the chooser again; only a cancel or a real
    // element ends the loop.
    for (;;) {
        QString chosenPath;
        int chosenId = -1;
        if (!ui_.ChooseSection(kChooserPrompt, path_, context_.sid, chosenPath, chosenId)) {
            // On cancel the combo goes back to entry 0, the set that stays current.
            recent_.Select(0);
            return;
        }
        // The root has no element of its own to study, nor a path to remember.
        if (chosenId != zdb3::kRootFolderId) {
            BecomeCurrent(chosenPath, chosenId);
            return;
        }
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
    // Entry 0 is already the current set.
    if (index == 0)
        return;
    const QString path = recent_.PathAt(index);
    int sid = -1;
    switch (ui_.FindSection(path, sid)) {
    case CurrentSectionUi::Lookup::Found:
        BecomeCurrent(path, sid);
        return;
    case CurrentSectionUi::Lookup::Missing:
        // The set was deleted meanwhile: the set that was current stays so.
        recent_.Select(0);
        ui_.ShowMessage(kMissingSectionMessage);
        return;
    case CurrentSectionUi::Lookup::Unread:
        // The learner was told why; the set that was current stays so.
        recent_.Select(0);
        return;
    }
}

bool CurrentSection::SelectSectionByPath(const QString &path)
{
    if (!app_.SelectSectionByPath(path))
        return false;
    BecomeCurrent(path, context_.sid);
    return true;
}

void CurrentSection::MakeModeCurrent(int mid)
{
    ApplyMode(mid);
}

void CurrentSection::BecomeCurrent(const QString &path, int sid)
{
    context_.sid = sid;
    path_ = path;
    contents_ = Contents::Unread;
    // Known at once unless another program holds the database; else the refresh reads it.
    ReadContents();
    RememberSection(path);
    ui_.RefreshView();
}

void CurrentSection::RememberSection(const QString &path)
{
    recent_.Remember(path);
    const QStringList recent = recent_.RecentPaths();
    // Every slot is written from RecentPaths, so that list must hold kRecentCount entries.
    for (int n = 0; n < RecentSectionList::kRecentCount; ++n)
        options_[kRecentOptions[n]].Set(recent[n]);
    options_[UserOption::LastSection].Set(path);
    options_.SaveState();
}

void CurrentSection::SelectCurrentModeInCombo()
{
    // A mode outside the list (index -1) shows the first entry.
    modeIndex_ = std::max(0, StudyModeListIndex(context_.mid));
}

void CurrentSection::OnModeComboChanged(int index)
{
    if (index < 0 || index >= int(kStudyModeListOrder.size()))
        return;
    const int mid = kStudyModeListOrder[index];
    // When the speech check refuses the mode, the combo goes back to the current mode and nothing
    // changes.
    if (!app_.CheckSpeechForMode(mid)) {
        SelectCurrentModeInCombo();
        return;
    }
    ApplyMode(mid);
}

void CurrentSection::SelectStudyMode(int mid)
{
    // Unlike MakeModeCurrent, this refuses modes missing from the list as well as modes the speech
    // check rejects.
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
    // This can be -1 when MakeModeCurrent applies a mode that is not in the list.
    modeIndex_ = StudyModeListIndex(mid);
    ui_.RefreshView();
    options_.SaveState();
}
