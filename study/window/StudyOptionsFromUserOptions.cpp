/*
 * Copies the learner's option values, one by one, into the engine's option structure for a run.
 * The judging options go into their own nested structure first, then the timing, answer-entry,
 * time-limit, voice and web-dictionary options. Each value is read once here through the option's
 * Value().
 */
#include "study/window/StudyOptionsFromUserOptions.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"

namespace {

namespace O = UserOption;

// Fills only the judging part, so that StudyOptionsFromUserOptions can set run.judge in one
// assignment.
JudgeOptions JudgeOptionsFrom(const CUserOptions &options)
{
    // Any field of JudgeOptions not assigned below keeps its default.
    JudgeOptions judge;
    judge.ignoreCase = options[O::IgnoreCase].Value();
    judge.judgeByHeadReply = options[O::JudgeByHeadReply].Value();
    judge.judgeBySubReply = options[O::JudgeBySubReply].Value();
    judge.judgeSubCount = options[O::JudgeSubCount].Value();
    judge.multiJudgeCount = options[O::MultiJudgeCount].Value();
    judge.multiJudgeOkOnOverCount = options[O::MultiJudgeOkOnOverCount].Value();
    judge.correctSound = options[O::CorrectSound].Value();
    judge.incorrectSound = options[O::IncorrectSound].Value();
    return judge;
}

} // namespace

// Each option goes to the field of the same name. A new engine option needs its own line here, or
// every run keeps that field's default.
StudyEngineOptions StudyOptionsFromUserOptions(const CUserOptions &options)
{
    StudyEngineOptions run;
    run.judge = JudgeOptionsFrom(options);

    run.correctWaitMsec = options[O::CorrectWaitMsec].Value();
    run.incorrectWaitMsec = options[O::IncorrectWaitMsec].Value();
    run.noMistakeFlash = options[O::NoMistakeFlash].Value();
    run.stopAfterAnswer = options[O::StopAfterAnswer].Value();
    run.enterMistakeReplyLimit = options[O::EnterMistakeReplyLimit].Value();
    run.showAnswerOnMakeExamCard = options[O::ShowAnswerOnMakeExamCard].Value();
    run.useSelectionStrReturn = options[O::UseSelectionStrReturn].Value();
    run.alwaysShowHint = options[O::AlwaysShowHint].Value();
    run.decideWithoutReturn = options[O::DecideWithoutReturn].Value();

    // The time limits come in pairs, a use flag and its count or limit, copied independently. A
    // limit value is therefore passed on even while its flag is off.
    run.useReplyStartLimitJe = options[O::UseReplyStartLimitJe].Value();
    run.replyStartLimitCountJe = options[O::ReplyStartLimitCountJe].Value();
    run.useReplyLimitEj = options[O::UseReplyLimitEj].Value();
    run.replyLimitEj = options[O::ReplyLimitEj].Value();
    run.useShowLimitEj4 = options[O::UseShowLimitEj4].Value();
    run.showLimitEj4 = options[O::ShowLimitEj4].Value();
    run.useReplyLimitEj4 = options[O::UseReplyLimitEj4].Value();
    run.replyLimitEj4 = options[O::ReplyLimitEj4].Value();
    run.useShowLimitJe4 = options[O::UseShowLimitJe4].Value();
    run.showLimitJe4 = options[O::ShowLimitJe4].Value();
    run.useReplyLimitJe4 = options[O::UseReplyLimitJe4].Value();
    run.replyLimitJe4 = options[O::ReplyLimitJe4].Value();

    // The voice options and the automatic web dictionary lookup with its timing.
    run.useVoice = options[O::UseVoice].Value();
    run.useWavVoice = options[O::UseWavVoice].Value();
    run.useAgentVoice = options[O::UseAgentVoice].Value();
    run.stopVoiceOnNextQuestion = options[O::StopVoiceOnNextQuestion].Value();
    run.useClipboardCopyOnPronounce = options[O::UseClipboardCopyOnPronounce].Value();
    run.showPronounce = options[O::ShowPronounce].Value();
    run.useAutoWebdicSearch = options[O::UseAutoWebdicSearch].Value();
    run.autoWebdicSearchTiming = options[O::AutoWebdicSearchTiming].Value();
    return run;
}
