/*
 * Builds the single table tying each bound control of the options dialog to a user option or a
 * system setting, and finds entries by page and control. The helpers fill an OptionBinding from an
 * identifier's index, plus a kind and, where needed, a partner control or a range. SystemBind
 * always places its entries on the file page with system set. OptionBindings builds the table once
 * and returns the same vector every time, so a pointer from FindOptionBinding stays valid
 * afterwards.
 */
#include "app/options/OptionBinding.h"

#include "app/options/OptionPageIds.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"

namespace {

namespace O = UserOption;
namespace S = SystemSetting;
namespace P = OptionPage;
using K = BindingKind;

// partner, min and max default to 0. Only RadioTrue, RadioOne and Sound use partner, and only
// Number's range is checked by Validate.
template <class Id>
OptionBinding Bind(int page, int control, K kind, Id option, int partner = 0, int min = 0, int max = 0)
{
    return {page, control, kind, option.index, false, partner, min, max};
}

// Shorthand for a number edit whose range Validate enforces; for example 1061 accepts 0 to 5000.
template <class Id>
OptionBinding Number(int page, int control, Id option, int min, int max)
{
    return {page, control, K::Number, option.index, false, 0, min, max};
}

// System entries use only the Check and Text kinds; OptionExchange reads every other system kind
// as a string setting.
template <class Id>
OptionBinding SystemBind(int control, K kind, Id setting)
{
    return {P::kFile, control, kind, setting.index, true};
}

// One control id can recur on several pages (1174 is on the general, answering and typing pages),
// which is why every lookup takes the page as well.
std::vector<OptionBinding> MakeBindings()
{
    // Entry order is the order Fill, Validate and Store walk, so Validate reports the first
    // failing entry in this order. Partners: RadioTrue names the radio that shows false, RadioOne
    // the one showing any value other than 1, and Sound the path edit beside its box. Sliders are
    // written out to give their ranges: rate -10 to 10, volumes 0 to 100, pitch 0 to 300.
    return {
        // general
        Bind(P::kGeneral, 1053, K::RadioTrue, O::RandomReply, 1054),
        Bind(P::kGeneral, 1174, K::Check, O::UseOsDefaultBackgroundColor),
        // answering
        Bind(P::kReply, 1153, K::Check, O::AlwaysShowHint),
        Bind(P::kReply, 1177, K::Check, O::StopAfterAnswer),
        Bind(P::kReply, 1174, K::Check, O::AlwaysOnTop),
        Bind(P::kReply, 1176, K::Check, O::KeepLastReplyWindowPos),
        Bind(P::kReply, 1154, K::Check, O::ShowPronounce),
        Bind(P::kReply, 1155, K::Check, O::ShowPronounceByImage),
        Bind(P::kReply, 1156, K::Check, O::NoMistakeFlash),
        Bind(P::kReply, 1148, K::RadioTrue, O::RandomMistakeReply, 1147),
        Number(P::kReply, 1061, O::CorrectWaitMsec, 0, 5000),
        Number(P::kReply, 1062, O::IncorrectWaitMsec, 0, 5000),
        Bind(P::kReply, 1066, K::Sound, O::CorrectSound, 1060),
        Bind(P::kReply, 1067, K::Sound, O::IncorrectSound, 1064),
        {P::kReply, 1333, K::Slider, O::SoundVolume.index, false, 0, 0, 100},
        // card
        Bind(P::kReplyCard, 1231, K::Check, O::ShowAnswerOnMakeExamCard),
        // typing
        Bind(P::kReplyInput, 1151, K::Check, O::IgnoreCase),
        Bind(P::kReplyInput, 1153, K::Check, O::DecideWithoutReturn),
        Bind(P::kReplyInput, 1165, K::RadioOne, O::MultiJudgeCount, 1164),
        Number(P::kReplyInput, 1069, O::MultiJudgeOkOnOverCount, 1, 5),
        Bind(P::kReplyInput, 1152, K::Check, O::UseReplyStartLimitJe),
        Number(P::kReplyInput, 1065, O::ReplyStartLimitCountJe, 500, 30000),
        Bind(P::kReplyInput, 1155, K::Check, O::UseReplyLimitEj),
        Number(P::kReplyInput, 1067, O::ReplyLimitEj, 1000, 30000),
        // four-choice
        Bind(P::kReplySelect, 1154, K::Check, O::UseShowLimitEj4),
        Number(P::kReplySelect, 1066, O::ShowLimitEj4, 0, 5000),
        Bind(P::kReplySelect, 1155, K::Check, O::UseReplyLimitEj4),
        Number(P::kReplySelect, 1067, O::ReplyLimitEj4, 1000, 30000),
        Bind(P::kReplySelect, 1156, K::Check, O::UseShowLimitJe4),
        Number(P::kReplySelect, 1068, O::ShowLimitJe4, 0, 5000),
        Bind(P::kReplySelect, 1157, K::Check, O::UseReplyLimitJe4),
        Number(P::kReplySelect, 1069, O::ReplyLimitJe4, 1000, 30000),
        Bind(P::kReplySelect, 1158, K::Check, O::UseSelectionStrReturn),
        // voice
        Bind(P::kVoice, 1169, K::Check, O::UseVoice),
        Bind(P::kVoice, 1199, K::Check, O::UseWavVoice),
        Bind(P::kVoice, 1170, K::Check, O::UseAgentVoice),
        Bind(P::kVoice, 1172, K::Check, O::UseAutoAssignedVoicefile),
        Bind(P::kVoice, 1173, K::Check, O::StopVoiceOnNextQuestion),
        {P::kVoice, 1179, K::Slider, O::VoiceRate.index, false, 0, -10, 10},
        {P::kVoice, 1181, K::Slider, O::VoiceVolume.index, false, 0, 0, 100},
        {P::kVoice, 1185, K::Slider, O::AgentPitch.index, false, 0, 0, 300},
        Bind(P::kVoice, 1196, K::PageText, O::Voice5Id),
        Bind(P::kVoice, 1197, K::PageText, O::AgentLanguageId),
        // external
        Bind(P::kExternal, 1171, K::Check, O::UseClipboardCopyOnPronounce),
        Bind(P::kExternal, 1172, K::Check, O::UseAutoPdicSearch),
        Bind(P::kExternal, 1173, K::Check, O::UseAutoWebdicSearch),
        Bind(P::kExternal, 1351, K::ComboData, O::AutoWebdicSearchTiming),
        Bind(P::kExternal, 1174, K::Check, O::UseAutoExtractEijiroExamples),
        Bind(P::kExternal, 1175, K::Check, O::UseAutoZelconSearch),
        // the general page's question count, the opacity, the skin
        Number(P::kGeneral, 1157, O::DefaultQuestionCount, 0, 200),
        Bind(P::kReply, 1090, K::Opacity, O::Opacity),
        Bind(P::kSkin, 1095, K::Text, O::Skin7Path),
        // the file page
        SystemBind(1094, K::Text, S::DatabasePath),
        SystemBind(1097, K::Text, S::WebdicInifilePath),
        SystemBind(1098, K::Text, S::WavVoiceFolder),
        SystemBind(1099, K::Text, S::ZpdDicfilePath),
        SystemBind(1102, K::Text, S::ZpdIdxfilePath),
        SystemBind(1100, K::Text, S::ZpdImagefilePath),
        SystemBind(1101, K::Text, S::SkinUserfilePath),
        SystemBind(1103, K::Text, S::Cmu2ipaFilePath),
        SystemBind(1104, K::Text, S::ZelagentmodeFilePath),
        SystemBind(1105, K::Text, S::PrintTempleteFolder),
        SystemBind(1106, K::Text, S::PrintCardTempleteFolder),
        SystemBind(1331, K::Check, S::MakeBackupFlag),
        // the background colour and the partial match
        Bind(P::kGeneral, 1101, K::ColorRef, O::BackgroundColor),
        Bind(P::kReplyInput, 1174, K::Check, O::JudgeByHeadReply),
        Bind(P::kReplyInput, 1175, K::Check, O::JudgeBySubReply),
        Number(P::kReplyInput, 1194, O::JudgeSubCount, 1, 50),
    };
}

} // namespace

const std::vector<OptionBinding> &OptionBindings()
{
    // Initialised once on first use; every later call returns the same vector.
    static const std::vector<OptionBinding> bindings = MakeBindings();
    return bindings;
}

// Linear search where the first entry matching both page and control wins; nullptr when there is
// none.
const OptionBinding *FindOptionBinding(int page, int control)
{
    for (const OptionBinding &binding : OptionBindings()) {
        if (binding.page == page && binding.control == control)
            return &binding;
    }
    return nullptr;
}
