/*
 * Turns the study dialog's SkinDialogState into the values a skin script reads from its global
 * table ZEL, naming modes, steps, rounds and voices the way skins expect them. FromState fills the
 * fields from a live run, and DesignSample gives fixed ones for reading a design outside the
 * dialog. WriteTo then stores either set into the script's ZEL table.
 */
#include "study/skin/SkinScriptFields.h"
#include "db/StudyMode.h"

#include "study/skin/CLuaState.h"

// The Lua names of the counters, in the same order in which FromState fills the counters array;
// the two lists must change together.
const std::array<const char *, SkinScriptFields::kCounterCount> SkinScriptFields::kCounterNames = {
    "n_correct_first", "n_mistake_first", "n_correct_re",  "n_mistake_re",  "n_correct_re2",
    "n_mistake_re2",   "n_correct_all",   "n_mistake_all", "n_correct_now", "n_mistake_now",
};

QString SkinScriptFields::ModeName(int mode)
{
    return QString::fromLatin1(StudyMode::Of(mode).skinName);
}

QString SkinScriptFields::StepName(int step)
{
    // Indexed by the step's number; any number outside 0..6 names no step and gives "".
    static const char *const kNames[] = {"init",  "reply", "wait_displayanswer", "wait_flash",
                                         "reinput", "wait_nexttrigger", "end"};
    return step >= 0 && step < int(std::size(kNames)) ? QString::fromLatin1(kNames[step]) : QString();
}

namespace {

QString RoundName(const SkinDialogState &state)
{
    // The first and last steps override the round, so astate reads "init" or "end" whatever round
    // is set.
    if (state.step == SkinDialogState::Init)
        return QStringLiteral("init");
    if (state.step == SkinDialogState::End)
        return QStringLiteral("end");
    switch (state.round) {
    case SkinDialogState::ReviewRound:
        return QStringLiteral("rereply");
    case SkinDialogState::SecondReviewRound:
        return QStringLiteral("rereply2");
    // Any other round, the first one included, reads as "firstreply".
    default:
        return QStringLiteral("firstreply");
    }
}

QString VoiceName(SkinDialogState::Voice voice)
{
    switch (voice) {
    case SkinDialogState::Voice::VoiceFile:
        return QStringLiteral("VoiceFile");
    case SkinDialogState::Voice::AutoVoiceFile:
        return QStringLiteral("AutoVoiceFile");
    case SkinDialogState::Voice::Speech5:
        return QStringLiteral("Speech5");
    case SkinDialogState::Voice::Speech4:
        return QStringLiteral("Speech4");
    case SkinDialogState::Voice::None:
        break;
    }
    // None, and any value not listed above, falls through to "None".
    return QStringLiteral("None");
}

} // namespace

SkinScriptFields SkinScriptFields::FromState(const SkinDialogState &state)
{
    SkinScriptFields fields;
    // At most five entries and never more than the question has answers; an answer with no entry
    // in state.corrected reads as 0.
    for (int i = 0; i < kCorrectedCount && i < state.answers.size(); ++i)
        fields.corrected.append(i < state.corrected.size() && state.corrected[i] ? 1 : 0);
    fields.showPronounce = state.showPronounce;
    // True only when pronunciation is shown, shown by picture, and there is no pronunciation text.
    fields.useDefaultPronounce =
        state.showPronounce && state.showPronounceByImage && state.pronunciationText.isEmpty();
    fields.displayBanner = !state.banner.isEmpty();
    fields.speakState = VoiceName(state.voice);
    // Copied unscaled, so 2500 ms of answering reaches the skin as 2500.
    fields.progressSec = double(state.answerMsec);
    fields.counters = {state.correctFirst,  state.mistakeFirst,   state.correctReview, state.mistakeReview,
                       state.correctReview2, state.mistakeReview2, state.correctAll,    state.mistakeAll,
                       state.correctNow,     state.mistakeNow};
    fields.remainNow = state.remainNow;
    fields.remainFirst = state.remainFirst;
    fields.mistakeRemain = state.mistakeRemain;
    fields.showHint = state.showHint;
    fields.limitBarShown = state.limitBarShown;
    fields.limitBarPosition = state.limitBarPosition;
    fields.mode = ModeName(state.mode);
    // The skin's "typed" flag leaves dictation out, as skins have always been told.
    fields.modeInput = StudyMode::IsTyped(state.mode) && !StudyMode::Of(state.mode).heardOnly;
    fields.modeSelect = StudyMode::IsFourChoice(state.mode);
    fields.astate = RoundName(state);
    fields.tstate = StepName(state.step);
    return fields;
}

SkinScriptFields SkinScriptFields::DesignSample()
{
    // Counters, remaining counts and the bar position stay 0, and corrected stays empty, so a
    // design sees all five corrected slots as nil.
    SkinScriptFields fields;
    fields.showPronounce = true;
    fields.useDefaultPronounce = true;
    fields.displayBanner = true;
    fields.showHint = true;
    fields.limitBarShown = true;
    fields.speakState = QStringLiteral("None");
    fields.mode = ModeName(0);
    fields.modeInput = true;
    fields.astate = QStringLiteral("init");
    fields.tstate = QStringLiteral("init");
    return fields;
}

void SkinScriptFields::WriteTo(CLuaState &lua) const
{
    // Without the ZEL table nothing is written and there is nothing to pop.
    if (!lua.PushGlobalTable("ZEL"))
        return;
    lua.PushFieldTable("corrected");
    for (int i = 1; i <= kCorrectedCount; ++i) {
        // Slots past the question's answers are set to nil, so no earlier value survives in them.
        if (i <= corrected.size())
            lua.SetNumberAt(i, corrected[i - 1]);
        else
            lua.SetNilAt(i);
    }
    // Pops corrected, leaving ZEL on top for the plain fields that follow.
    lua.Pop();
    lua.SetBoolField("show_pronounce", showPronounce);
    lua.SetBoolField("use_default_pronounce", useDefaultPronounce);
    lua.SetBoolField("display_banner", displayBanner);
    lua.SetTextField("speak_state", speakState);
    lua.SetNumberField("progress_sec", progressSec);
    for (int i = 0; i < kCounterCount; ++i)
        lua.SetNumberField(kCounterNames[size_t(i)], counters[size_t(i)]);
    lua.SetNumberField("n_remain_now", remainNow);
    lua.SetNumberField("n_remain_first", remainFirst);
    lua.SetNumberField("n_mistake_remain", mistakeRemain);
    lua.SetBoolField("show_hint", showHint);
    lua.SetBoolField("limitprogressbar_show", limitBarShown);
    // The range is always 1000, the scale on which limitprogressbar_pos is read.
    lua.SetNumberField("limitprogressbar_range", kLimitBarRange);
    lua.SetNumberField("limitprogressbar_pos", limitBarPosition);
    lua.SetTextField("mode", mode);
    lua.SetBoolField("mode_input", modeInput);
    lua.SetBoolField("mode_select", modeSelect);
    lua.SetTextField("astate", astate);
    lua.SetTextField("tstate", tstate);
    // Pops ZEL, leaving the stack as it was before the call.
    lua.Pop();
}
