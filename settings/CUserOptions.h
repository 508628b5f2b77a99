#pragma once

#include "settings/CSettingGroup.h"

class CBoolSettingItem;
class CIntSettingItem;
class CSettingsChooser;
class CStringSettingItem;
class CSystemSettings;
class CUserOptions;
struct UserOptionRow;

namespace UserOption {
using Flag = SettingId<CUserOptions, CBoolSettingItem>;
using Number = SettingId<CUserOptions, CIntSettingItem>;
using Text = SettingId<CUserOptions, CStringSettingItem>;

// List A: state the program keeps by itself while it runs.
inline constexpr Text LastSection{0};
inline constexpr Text RecentSectionPath01{1};
inline constexpr Text RecentSectionPath02{2};
inline constexpr Text RecentSectionPath03{3};
inline constexpr Text RecentSectionPath04{4};
inline constexpr Text RecentSectionPath05{5};
inline constexpr Number StudyMode{6};
inline constexpr Number LastSelectedTabId{7};
inline constexpr Number LastOptionSelectedTabId{8};
inline constexpr Number ReplyWindowX{9};
inline constexpr Number ReplyWindowY{10};
inline constexpr Number WindowWidth{11};
inline constexpr Number WindowHeight{12};
inline constexpr Number PreviewWidth{13};
inline constexpr Number PreviewHeight{14};
inline constexpr Number PreviewDlgPeriodSize{15};
inline constexpr Number SimpleBrowserWindowX{16};
inline constexpr Number SimpleBrowserWindowY{17};
inline constexpr Number SimpleBrowserWindowW{18};
inline constexpr Number SimpleBrowserWindowH{19};
inline constexpr Number CorrectrateMode{20};
inline constexpr Flag RankingAutoUpdate{21};
inline constexpr Flag AutopopupEstimatePoint{22};

// List B: what the learner sets in the options dialog, and a few values of the study
// and planning parts.
inline constexpr Text Skin7Path{23};
inline constexpr Text CorrectSound{24};
inline constexpr Text IncorrectSound{25};
inline constexpr Number SoundVolume{26};
inline constexpr Text Voice5Id{27};
inline constexpr Number CorrectWaitMsec{28};
inline constexpr Number IncorrectWaitMsec{29};
inline constexpr Flag RandomReply{30};
inline constexpr Flag RandomMistakeReply{31};
inline constexpr Flag IgnoreCase{32};
inline constexpr Number Opacity{33};
inline constexpr Flag JudgeByHeadReply{34};
inline constexpr Flag JudgeBySubReply{35};
inline constexpr Number JudgeSubCount{36};
inline constexpr Number SmartlearningAddLimit{37};
inline constexpr Number BackgroundColor{38};
inline constexpr Flag UseOsDefaultBackgroundColor{39};
inline constexpr Flag AddToSmartlearninglistAfterLearning{40};
inline constexpr Number DefaultQuestionCount{41};
inline constexpr Number SmartlearningGraphRadio{42};
inline constexpr Number SmartlearningGraphRange{43};
inline constexpr Number ReplyStartLimitCountJe{44};
inline constexpr Flag UseReplyStartLimitJe{45};
inline constexpr Number ReplyLimitEj{46};
inline constexpr Flag UseReplyLimitEj{47};
inline constexpr Number ShowLimitEj4{48};
inline constexpr Flag UseShowLimitEj4{49};
inline constexpr Number ReplyLimitEj4{50};
inline constexpr Flag UseReplyLimitEj4{51};
inline constexpr Number ShowLimitJe4{52};
inline constexpr Flag UseShowLimitJe4{53};
inline constexpr Number ReplyLimitJe4{54};
inline constexpr Flag UseReplyLimitJe4{55};
inline constexpr Flag UseSelectionStrReturn{56};
inline constexpr Flag AlwaysShowHint{57};
inline constexpr Flag NoMistakeFlash{58};
inline constexpr Flag StopAfterAnswer{59};
inline constexpr Flag AlwaysOnTop{60};
inline constexpr Flag DecideWithoutReturn{61};
inline constexpr Flag ShowPronounce{62};
inline constexpr Flag ShowPronounceByImage{63};
inline constexpr Number EnterMistakeReplyLimit{64};
inline constexpr Flag KeepLastReplyWindowPos{65};
inline constexpr Flag ShowAnswerOnMakeExamCard{66};
inline constexpr Number MultiJudgeCount{67};
inline constexpr Number MultiJudgeOkOnOverCount{68};
inline constexpr Flag UseVoice{69};
inline constexpr Number VoiceRate{70};
inline constexpr Number VoiceVolume{71};
inline constexpr Number VoiceFormat{72};
inline constexpr Flag UseWavVoice{73};
inline constexpr Flag UseAgentVoice{74};
inline constexpr Text AgentLanguageId{75};
inline constexpr Number AgentPitch{76};
inline constexpr Flag UseAutoAssignedVoicefile{77};
inline constexpr Flag StopVoiceOnNextQuestion{78};
inline constexpr Flag UseClipboardCopyOnPronounce{79};
inline constexpr Flag UseAutoPdicSearch{80};
inline constexpr Flag UseAutoExtractEijiroExamples{81};
inline constexpr Flag UseAutoWebdicSearch{82};
inline constexpr Number AutoWebdicSearchTiming{83};
inline constexpr Flag UseAutoZelconSearch{84};
} // namespace UserOption

// The current learner's options. Built on the registry store it is the options in force;
// built on an ini store of section "ZEL" it is a learner's option file, and CopyAll moves
// the options between the two. List A (last used sets, tabs, window places, two ranking
// switches) is state the program writes by itself and can be saved alone; list B is what
// the learner sets. Loading and saving go through list B, then list A, so a fresh option
// file holds list B first.
//
// The sound and skin files default to files of the installation (install-path of the
// system settings at the moment of loading or saving). A number read outside its range
// (kRows in the source: wide enough for any real value, narrow enough that no arithmetic
// on it overflows) falls back to its default.
class CUserOptions : public CSettingGroup
{
public:
    static constexpr int kListACount = 23;
    static constexpr int kListBCount = 62;

    CUserOptions(CProfileStore *store, const CSystemSettings &system);

    // Loads with the skin check: a missing skin file is asked for; false when the learner
    // cancels, and list A is then not loaded.
    bool Load(CSettingsChooser &chooser);
    // Loads without the skin check (an imported option file).
    bool LoadQuiet();
    // Saves list B, then list A; false when any write failed.
    bool Save();
    // Saves list A only; false when any write failed.
    bool SaveState();
    // Gives every item of the other object this object's value; its store is untouched.
    bool CopyAll(CUserOptions &other) const;

    template <class Item>
    Item &operator[](SettingId<CUserOptions, Item> id) const
    {
        return Typed<Item>(id.index);
    }

private:
    bool LoadOrSave(bool save, CSettingsChooser *chooser);
    void ComputeDefaults();
    void ApplyClamps(int first, int end);
    bool AskForSkin(CSettingsChooser &chooser);

    const CSystemSettings &system_;
};
