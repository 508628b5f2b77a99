/*
 * Holds the learner's options as a table of rows, each pairing a setting definition with how its
 * default is derived and the range its integer value must keep. Loading and saving walk list B,
 * then list A, inside one store batch. Before either, defaults that depend on install-path or on
 * the platform are recomputed, and after each list, integers outside their range go back to their
 * defaults. A load with a chooser asks for a skin file between the two lists when the skin path
 * does not exist. SaveState writes list A alone, and CopyAll hands every value to another options
 * object.
 */
#include "settings/CUserOptions.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CProfileStore.h"
#include "settings/CSettingsChooser.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "platform/FileUtils.h"
#include "platform/SystemInfo.h"

// One option with how its default is derived and its range; the member defaults mean none of these
// apply.
struct UserOptionRow
{
    SettingDefinition item;
    // When set, ComputeDefaults replaces the item's default with this path, so the row must be a
    // text item.
    const char *installFile = nullptr; // the default is this file below install-path
    // When set, ComputeDefaults makes the default whether GetOsPlatformId returns 1, so the row
    // must be a flag item.
    bool oldWindowsFamilyOnly = false; // the default is on only on the old Windows family
    // The default pair 0 and -1 has min above max and means no range. The bounds are inclusive and
    // apply only to integer items, since ApplyClamps casts to CIntSettingItem.
    int clampMin = 0;                  // when clampMin <= clampMax, values outside the range
    int clampMax = -1;                 // fall back to the default
};

namespace {

// Used as a marker: a stored text equal to it reads as absent, so the item's default is used.
constexpr const char *kNoEntry = "no entry";

// Aggregate initialisation leaves every other field at its member default: no derived default and
// no range.
constexpr UserOptionRow Plain(SettingDefinition item)
{
    return {item};
}

// Only the path is given, so the row still has no range.
constexpr UserOptionRow InstallFile(SettingDefinition item, const char *relativePath)
{
    return {item, relativePath};
}

// Gives a flag item the platform-dependent default and no range.
constexpr UserOptionRow OldWindowsFamilyOnly(SettingDefinition item)
{
    return {item, nullptr, true};
}

// For example, Clamped(..., 0, 100) turns a loaded 150 back into the item's default.
constexpr UserOptionRow Clamped(SettingDefinition item, int min, int max)
{
    return {item, nullptr, false, min, max};
}

namespace O = UserOption;

// List A, then list B, each in its own order.
constexpr UserOptionRow kRows[] = {
    // list A
    Plain(Define(O::LastSection, "last-section", kConfigSection, "", "")),
    Plain(Define(O::RecentSectionPath01, "recent-section-path01", kConfigSection, "", "")),
    Plain(Define(O::RecentSectionPath02, "recent-section-path02", kConfigSection, "", "")),
    Plain(Define(O::RecentSectionPath03, "recent-section-path03", kConfigSection, "", "")),
    Plain(Define(O::RecentSectionPath04, "recent-section-path04", kConfigSection, "", "")),
    Plain(Define(O::RecentSectionPath05, "recent-section-path05", kConfigSection, "", "")),
    Plain(Define(O::StudyMode, "study-mode", kSettings1Section, 1)),
    Clamped(Define(O::LastSelectedTabId, "last-selected-tab-id", kConfigSection, 1), -1, 1000),
    Clamped(Define(O::LastOptionSelectedTabId, "last-option-selected-tab-id", kConfigSection, -1), -1, 1000),
    Clamped(Define(O::ReplyWindowX, "reply-window-x", kConfigSection, -1), -100000, 100000),
    Clamped(Define(O::ReplyWindowY, "reply-window-y", kConfigSection, -1), -100000, 100000),
    Clamped(Define(O::WindowWidth, "window-width", kConfigSection, 600), -1, 100000),
    Clamped(Define(O::WindowHeight, "window-height", kConfigSection, 450), -1, 100000),
    Clamped(Define(O::PreviewWidth, "preview-width", kConfigSection, 750), -1, 100000),
    Clamped(Define(O::PreviewHeight, "preview-height", kConfigSection, 520), -1, 100000),
    Clamped(Define(O::PreviewDlgPeriodSize, "preview-dlg-period-size", kConfigSection, -1), -1, 100000),
    Clamped(Define(O::SimpleBrowserWindowX, "simple-browser-window-x", kConfigSection, -1), -100000, 100000),
    Clamped(Define(O::SimpleBrowserWindowY, "simple-browser-window-y", kConfigSection, -1), -100000, 100000),
    Clamped(Define(O::SimpleBrowserWindowW, "simple-browser-window-w", kConfigSection, -1), -1, 100000),
    Clamped(Define(O::SimpleBrowserWindowH, "simple-browser-window-h", kConfigSection, -1), -1, 100000),
    Clamped(Define(O::CorrectrateMode, "correctrate-mode", kConfigSection, 2), 0, 2),
    Plain(Define(O::RankingAutoUpdate, "ranking-auto-update", kConfigSection, false)),
    Plain(Define(O::AutopopupEstimatePoint, "autopopup-estimate-point", kConfigSection, true)),
    // list B
    InstallFile(Define(O::Skin7Path, "skin7-path", kConfigSection, "", ""), "skin7/default.lua"),
    InstallFile(Define(O::CorrectSound, "correct-sound", kSettings1Section, "", kNoEntry), "data/Correct.wav"),
    InstallFile(Define(O::IncorrectSound, "incorrect-sound", kSettings1Section, "", kNoEntry), "data/Incorrect.wav"),
    Clamped(Define(O::SoundVolume, "sound-volume", kSettings1Section, 100), 0, 100),
    Plain(Define(O::Voice5Id, "voice5-id", kSettings1Section, "", "")),
    Clamped(Define(O::CorrectWaitMsec, "correct-wait-msec", kSettings1Section, 200), 0, 3600000),
    Clamped(Define(O::IncorrectWaitMsec, "incorrect-wait-msec", kSettings1Section, 200), 0, 3600000),
    Plain(Define(O::RandomReply, "random-reply", kSettings1Section, true)),
    Plain(Define(O::RandomMistakeReply, "random-mistake-reply", kSettings1Section, true)),
    Plain(Define(O::IgnoreCase, "ignore-case", kSettings1Section, true)),
    Clamped(Define(O::Opacity, "opacity", kSettings1Section, 100), 0, 100),
    Plain(Define(O::JudgeByHeadReply, "judge-by-head-reply", kSettings1Section, false)),
    Plain(Define(O::JudgeBySubReply, "judge-by-sub-reply", kSettings1Section, false)),
    Clamped(Define(O::JudgeSubCount, "judge-sub-count", kSettings1Section, 2), 0, 1000),
    Clamped(Define(O::SmartlearningAddLimit, "smartlearning-add-limit", kSettings1Section, 10000), 0, 100000000),
    Clamped(Define(O::BackgroundColor, "background-color", kSettings1Section, 0xFFF1E2), 0, 0xFFFFFF),
    Plain(Define(O::UseOsDefaultBackgroundColor, "use-os-default-background-color", kConfigSection, false)),
    Plain(Define(O::AddToSmartlearninglistAfterLearning, "add-to-smartlearninglist-after-learning",
            kConfigSection, true)),
    Clamped(Define(O::DefaultQuestionCount, "default-question-count", kSettings1Section, 15), 0, 100000000),
    Clamped(Define(O::SmartlearningGraphRadio, "smartlearning-graph-radio", kSettings1Section, 0), 0, 1000),
    Clamped(Define(O::SmartlearningGraphRange, "smartlearning-graph-range", kSettings1Section, -1), -1, 100000000),
    Clamped(Define(O::ReplyStartLimitCountJe, "reply-start-limit-count-je", kSettings1Section, 5000), 0, 100000000),
    Plain(Define(O::UseReplyStartLimitJe, "use-reply-start-limit-je", kSettings1Section, true)),
    Clamped(Define(O::ReplyLimitEj, "reply-limit-ej", kSettings1Section, 15000), 0, 100000000),
    Plain(Define(O::UseReplyLimitEj, "use-reply-limit-ej", kSettings1Section, true)),
    Clamped(Define(O::ShowLimitEj4, "show-limit-ej4", kSettings1Section, 1000), 0, 100000000),
    Plain(Define(O::UseShowLimitEj4, "use-show-limit-ej4", kSettings1Section, true)),
    Clamped(Define(O::ReplyLimitEj4, "reply-limit-ej4", kSettings1Section, 15000), 0, 100000000),
    Plain(Define(O::UseReplyLimitEj4, "use-reply-limit-ej4", kSettings1Section, true)),
    Clamped(Define(O::ShowLimitJe4, "show-limit-je4", kSettings1Section, 1000), 0, 100000000),
    Plain(Define(O::UseShowLimitJe4, "use-show-limit-je4", kSettings1Section, true)),
    Clamped(Define(O::ReplyLimitJe4, "reply-limit-je4", kSettings1Section, 15000), 0, 100000000),
    Plain(Define(O::UseReplyLimitJe4, "use-reply-limit-je4", kSettings1Section, true)),
    Plain(Define(O::UseSelectionStrReturn, "use-selection-str-return", kSettings1Section, true)),
    Plain(Define(O::AlwaysShowHint, "always-show-hint", kSettings1Section, false)),
    Plain(Define(O::NoMistakeFlash, "no-mistake-flash", kSettings1Section, false)),
    Plain(Define(O::StopAfterAnswer, "stop-after-answer", kSettings1Section, true)),
    OldWindowsFamilyOnly(Define(O::AlwaysOnTop, "always-on-top", kSettings1Section, true)),
    Plain(Define(O::DecideWithoutReturn, "decide-without-return", kSettings1Section, false)),
    Plain(Define(O::ShowPronounce, "show-pronounce", kSettings1Section, true)),
    OldWindowsFamilyOnly(Define(O::ShowPronounceByImage, "show-pronounce-by-image", kSettings1Section, false)),
    Clamped(Define(O::EnterMistakeReplyLimit, "enter-mistake-reply-limit", kSettings1Section, 5), 0, 100000),
    Plain(Define(O::KeepLastReplyWindowPos, "keep-last-reply-window-pos", kConfigSection, false)),
    Plain(Define(O::ShowAnswerOnMakeExamCard, "show-answer-on-make-exam-card", kSettings1Section, true)),
    Clamped(Define(O::MultiJudgeCount, "multi-judge-count", kSettings1Section, 0), 0, 1000),
    Clamped(Define(O::MultiJudgeOkOnOverCount, "multi-judge-ok-on-over-count", kSettings1Section, 1), 0, 5),
    Plain(Define(O::UseVoice, "use-voice", kSettings1Section, true)),
    Clamped(Define(O::VoiceRate, "voice-rate", kSettings1Section, 0), -100, 100),
    Clamped(Define(O::VoiceVolume, "voice-volume", kSettings1Section, 100), 0, 100),
    Clamped(Define(O::VoiceFormat, "voice-format", kSettings1Section, 27), 0, 1000),
    Plain(Define(O::UseWavVoice, "use-wav-voice", kSettings1Section, true)),
    Plain(Define(O::UseAgentVoice, "use-agent-voice", kSettings1Section, false)),
    Plain(Define(O::AgentLanguageId, "agent-language-id", kSettings1Section,
            "409,{CA141FD0-AC7F-11D1-97A3-006008273008}", "")),
    Clamped(Define(O::AgentPitch, "agent-pitch", kSettings1Section, 100), 0, 10000),
    Plain(Define(O::UseAutoAssignedVoicefile, "use-auto-assigned-voicefile", kSettings1Section, true)),
    Plain(Define(O::StopVoiceOnNextQuestion, "stop-voice-on-next-question", kSettings1Section, false)),
    Plain(Define(O::UseClipboardCopyOnPronounce, "use-clipboard-copy-on-pronounce", kSettings1Section, false)),
    Plain(Define(O::UseAutoPdicSearch, "use-auto-pdic-search", kSettings1Section, false)),
    Plain(Define(O::UseAutoExtractEijiroExamples, "use-auto-extract-eijiro-examples", kSettings1Section, false)),
    Plain(Define(O::UseAutoWebdicSearch, "use-auto-webdic-search", kSettings1Section, false)),
    Clamped(Define(O::AutoWebdicSearchTiming, "auto-webdic-search-timing", kSettings1Section, 1), 0, 1000),
    Plain(Define(O::UseAutoZelconSearch, "use-auto-zelcon-search", kSettings1Section, false)),
};

// Checked at compile time. Item i is built from kRows[i], while ApplyClamps and the ids look items
// up by position, so a row out of place would pair a range or a derived default with the wrong
// item.
constexpr bool RowsFollowIds()
{
    int i = 0;
    for (const UserOptionRow &row : kRows) {
        if (row.item.index != i++)
            return false;
    }
    // The table must also hold exactly as many rows as the two lists together.
    return i == CUserOptions::kListACount + CUserOptions::kListBCount;
}
static_assert(RowsFollowIds(), "the table lists the 85 options in the order of their ids");

// List A covers the indices from 0 up to kListACount; list B follows directly. These ranges must
// match the comments that split the table.
constexpr int kListAFirst = 0;
constexpr int kListAEnd = CUserOptions::kListACount;
constexpr int kListBFirst = kListAEnd;
constexpr int kListBEnd = kListBFirst + CUserOptions::kListBCount;

} // namespace

// The system settings are kept by reference and read at every load and save, so they must outlive
// this object.
CUserOptions::CUserOptions(CProfileStore *store, const CSystemSettings &system)
    : CSettingGroup(store)
    , system_(system)
{
    // Rows are added in table order so that the index of each item is the index of its row.
    for (const UserOptionRow &row : kRows)
        AddItem(row.item);
}

bool CUserOptions::Load(CSettingsChooser &chooser)
{
    return LoadOrSave(false, &chooser);
}

bool CUserOptions::LoadQuiet()
{
    return LoadOrSave(false, nullptr);
}

bool CUserOptions::Save()
{
    return LoadOrSave(true, nullptr);
}

// Writes list A in its own batch, then clamps. A value outside its range is therefore written as
// it stands, and only the value held in memory returns to its default. For example, a window-width
// of 200000 is stored as 200000, and the value becomes 600 afterwards.
bool CUserOptions::SaveState()
{
    bool allStored = SaveRange(kListAFirst, kListAEnd);
    ApplyClamps(kListAFirst, kListAEnd);
    return allStored;
}

// Copies values only; the other object's defaults, store and keys stay its own. The result is
// always true.
bool CUserOptions::CopyAll(CUserOptions &other) const
{
    CopyRangeTo(other, kListAFirst, kListAEnd);
    CopyRangeTo(other, kListBFirst, kListBEnd);
    return true;
}

bool CUserOptions::LoadOrSave(bool save, CSettingsChooser *chooser)
{
    // Recomputed at every call, so an absent skin7-path reads as the file below the current
    // install-path, not the one from an earlier load.
    ComputeDefaults();
    // Both lists in one read of the store, or one write.
    CProfileStore::Batch batch(Store());
    bool allStored = true;
    // List B comes first, so the skin path is loaded before the skin check below.
    if (save)
        allStored = SaveRange(kListBFirst, kListBEnd);
    else
        LoadRange(kListBFirst, kListBEnd);
    // Clamping also runs after a save, so the values in memory end within their ranges either way.
    ApplyClamps(kListBFirst, kListBEnd);
    // The skin is asked for only on a load with a chooser. Returning false here leaves list A
    // unloaded, keeping its earlier values, and returns before the batch is committed.
    if (!save && chooser && !FileExists((*this)[O::Skin7Path].Value()) && !AskForSkin(*chooser))
        return false;
    // SaveRange runs before the &&, so list A is written even when list B failed.
    if (save)
        allStored = SaveRange(kListAFirst, kListAEnd) && allStored;
    else
        LoadRange(kListAFirst, kListAEnd);
    ApplyClamps(kListAFirst, kListAEnd);
    // True only when the commit and every write of both lists succeeded; a load returns the
    // commit's result.
    return batch.Commit() && allStored;
}

void CUserOptions::ComputeDefaults()
{
    // For example, an install-path of "/opt/zel" gives skin7-path the default
    // "/opt/zel/skin7/default.lua" and correct-sound the default "/opt/zel/data/Correct.wav".
    QString installPath = system_[SystemSetting::InstallPath].Value();
    for (const UserOptionRow &row : kRows) {
        if (row.installFile) {
            QString file = installPath + u'/' + QString::fromUtf8(row.installFile);
            Typed<CStringSettingItem>(row.item.index).SetDefault(file);
        }
        if (row.oldWindowsFamilyOnly)
            Typed<CBoolSettingItem>(row.item.index).SetDefault(GetOsPlatformId() == 1);
    }
}

// The indices pick both the row in kRows and the item, which relies on the two keeping the same
// order.
void CUserOptions::ApplyClamps(int first, int end)
{
    for (int i = first; i < end; ++i) {
        const UserOptionRow &row = kRows[i];
        // A row without a range, min above max, is left alone; this covers every text and flag
        // row.
        if (row.clampMin > row.clampMax)
            continue;
        CIntSettingItem &item = Typed<CIntSettingItem>(i);
        // The bounds are inclusive. For correctrate-mode, with range 0 to 2, a value of 3 returns
        // to the default 2. For last-selected-tab-id, whose range starts at -1, a value of -1
        // stays.
        if (item.Value() < row.clampMin || item.Value() > row.clampMax)
            item.Set(item.Default());
    }
}

// Starts the chooser at the current skin path. Cancelling returns false and leaves the value
// unchanged; otherwise the value becomes the chosen file, which the chooser returns only when it
// exists.
bool CUserOptions::AskForSkin(CSettingsChooser &chooser)
{
    CStringSettingItem &skin = (*this)[O::Skin7Path];
    FileQuestion question;
    question.title = QStringLiteral("スキンファイルを選択してください");
    question.filterName = QStringLiteral("ZEL SkinFile (*.lua)");
    question.filterPattern = QStringLiteral("*.lua");
    // The default extension is the filter pattern, as in the system settings' file questions.
    question.defaultExtension = QStringLiteral("*.lua");
    question.startFile = skin.Value();
    QString chosen;
    if (!chooser.ChooseExistingFile(question, chosen))
        return false;
    skin.Set(chosen);
    return true;
}
