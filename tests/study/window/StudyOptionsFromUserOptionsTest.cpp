/*
 * Checks that StudyOptionsFromUserOptions copies each option item of CUserOptions into its own
 * field of StudyEngineOptions and its judge part. The fixture keeps an ini-backed CSystemSettings
 * and CUserOptions in a temporary directory. The tests write chosen values through the options,
 * convert them, and compare them field by field. Tables of pointers to members pair each option
 * with the field it must fill, so one loop sets and one loop checks them all.
 */
#include "study/window/StudyOptionsFromUserOptions.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"
#include "settings/CIniFileStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every option a run reads comes from its own item: each item is given a value of its own
// and must arrive in its own field.

namespace {

namespace O = UserOption;

class StudyOptionsFromUserOptionsTest : public ::testing::Test
{
protected:
    // Members start in declaration order: the directory must exist before the stores take paths in
    // it, and system_ before options_, which is built from it.
    QTemporaryDir dir_;
    CIniFileStore systemStore_{dir_.filePath(QStringLiteral("system.ini")), QStringLiteral("system")};
    CSystemSettings system_{&systemStore_, dir_.path()};
    CIniFileStore store_{dir_.filePath(QStringLiteral("user01.ini")), QStringLiteral("ZEL")};
    CUserOptions options_{&store_, system_};
};

TEST_F(StudyOptionsFromUserOptionsTest, EachNumberComesFromItsOwnOption)
{
    // Each pair links an option number to the engine field that must carry it.
    const std::vector<std::pair<UserOption::Number, int StudyEngineOptions::*>> numbers = {
        {O::CorrectWaitMsec, &StudyEngineOptions::correctWaitMsec},
        {O::IncorrectWaitMsec, &StudyEngineOptions::incorrectWaitMsec},
        {O::EnterMistakeReplyLimit, &StudyEngineOptions::enterMistakeReplyLimit},
        {O::ReplyStartLimitCountJe, &StudyEngineOptions::replyStartLimitCountJe},
        {O::ReplyLimitEj, &StudyEngineOptions::replyLimitEj},
        {O::ShowLimitEj4, &StudyEngineOptions::showLimitEj4},
        {O::ReplyLimitEj4, &StudyEngineOptions::replyLimitEj4},
        {O::ShowLimitJe4, &StudyEngineOptions::showLimitJe4},
        {O::ReplyLimitJe4, &StudyEngineOptions::replyLimitJe4},
        {O::AutoWebdicSearchTiming, &StudyEngineOptions::autoWebdicSearchTiming},
    };
    // Each number gets a value of its own: for example index 3, ReplyStartLimitCountJe, gets 1003.
    // A field read from a neighbouring item would show 1002 or 1004 instead.
    for (size_t i = 0; i < numbers.size(); ++i)
        options_[numbers[i].first].Set(1000 + int(i));
    // The three judge counts also differ from one another and from the numbers above, so a swap
    // between them shows.
    options_[O::JudgeSubCount].Set(7);
    options_[O::MultiJudgeCount].Set(1);
    options_[O::MultiJudgeOkOnOverCount].Set(3);

    const StudyEngineOptions run = StudyOptionsFromUserOptions(options_);
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(run.*numbers[i].second, 1000 + int(i)) << "number " << i;
    EXPECT_EQ(run.judge.judgeSubCount, 7);
    EXPECT_EQ(run.judge.multiJudgeCount, 1);
    EXPECT_EQ(run.judge.multiJudgeOkOnOverCount, 3);
}

TEST_F(StudyOptionsFromUserOptionsTest, EachSwitchComesFromItsOwnOption)
{
    const std::vector<std::pair<UserOption::Flag, bool StudyEngineOptions::*>> flags = {
        {O::NoMistakeFlash, &StudyEngineOptions::noMistakeFlash},
        {O::StopAfterAnswer, &StudyEngineOptions::stopAfterAnswer},
        {O::ShowAnswerOnMakeExamCard, &StudyEngineOptions::showAnswerOnMakeExamCard},
        {O::UseSelectionStrReturn, &StudyEngineOptions::useSelectionStrReturn},
        {O::AlwaysShowHint, &StudyEngineOptions::alwaysShowHint},
        {O::DecideWithoutReturn, &StudyEngineOptions::decideWithoutReturn},
        {O::UseReplyStartLimitJe, &StudyEngineOptions::useReplyStartLimitJe},
        {O::UseReplyLimitEj, &StudyEngineOptions::useReplyLimitEj},
        {O::UseShowLimitEj4, &StudyEngineOptions::useShowLimitEj4},
        {O::UseReplyLimitEj4, &StudyEngineOptions::useReplyLimitEj4},
        {O::UseShowLimitJe4, &StudyEngineOptions::useShowLimitJe4},
        {O::UseReplyLimitJe4, &StudyEngineOptions::useReplyLimitJe4},
        {O::UseVoice, &StudyEngineOptions::useVoice},
        {O::UseWavVoice, &StudyEngineOptions::useWavVoice},
        {O::UseAgentVoice, &StudyEngineOptions::useAgentVoice},
        {O::StopVoiceOnNextQuestion, &StudyEngineOptions::stopVoiceOnNextQuestion},
        {O::UseClipboardCopyOnPronounce, &StudyEngineOptions::useClipboardCopyOnPronounce},
        {O::ShowPronounce, &StudyEngineOptions::showPronounce},
        {O::UseAutoWebdicSearch, &StudyEngineOptions::useAutoWebdicSearch},
    };
    // One switch turned at a time, so that two fields read from one item cannot pass.
    for (size_t turned = 0; turned < flags.size(); ++turned) {
        // Only item turned is true in each pass, so a field that reads the wrong switch is false
        // when it should be true, or the other way round.
        for (size_t i = 0; i < flags.size(); ++i)
            options_[flags[i].first].Set(i == turned);
        const StudyEngineOptions run = StudyOptionsFromUserOptions(options_);
        for (size_t i = 0; i < flags.size(); ++i)
            EXPECT_EQ(run.*flags[i].second, i == turned) << "switch " << i << " with " << turned << " on";
    }
}

TEST_F(StudyOptionsFromUserOptionsTest, JudgingTakesTheLearnersWayOfMatchingAndSounds)
{
    // Each of the five judge values is set and must reach the nested judge options unchanged, the
    // sound paths included.
    options_[O::IgnoreCase].Set(false);
    options_[O::JudgeByHeadReply].Set(true);
    options_[O::JudgeBySubReply].Set(true);
    options_[O::CorrectSound].Set(QStringLiteral("/sounds/right.wav"));
    options_[O::IncorrectSound].Set(QStringLiteral("/sounds/wrong.wav"));
    const JudgeOptions judge = StudyOptionsFromUserOptions(options_).judge;
    EXPECT_FALSE(judge.ignoreCase);
    EXPECT_TRUE(judge.judgeByHeadReply);
    EXPECT_TRUE(judge.judgeBySubReply);
    EXPECT_EQ(judge.correctSound, QStringLiteral("/sounds/right.wav"));
    EXPECT_EQ(judge.incorrectSound, QStringLiteral("/sounds/wrong.wav"));
}

} // namespace
