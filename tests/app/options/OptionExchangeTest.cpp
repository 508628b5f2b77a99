/*
 * Checks how option values move to and from the dialog's form. Fill copies the options and system
 * settings into values held per page and control id. Validate checks the form against number
 * ranges and against whether the switched-on sound files exist. Store writes the form back, and
 * RestoreDefaults refills only the form. Each test sets the fixture's registry-backed options
 * first, builds a form with Filled, then edits controls by page and id before validating or
 * storing. The last two tests cover the enabling rules that tie controls to switches and the pair
 * of switches that exclude each other.
 */
#include "app/options/EnablingRule.h"
#include "app/options/OpacityChoice.h"
#include "app/options/OptionExchange.h"
#include "app/options/OptionForm.h"
#include "app/options/OptionPageIds.h"
#include "tests/app/options/OptionFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace O = UserOption;
namespace P = OptionPage;

class OptionExchangeTest : public ::testing::Test, public OptionFixture
{
protected:
    // Fills a fresh form from the fixture's current options and system settings, so a test must
    // set the values it needs before calling this.
    OptionForm Filled() const
    {
        OptionForm form;
        OptionExchange::Fill(options, system, form);
        return form;
    }

    // The file check answers filesExist for every path, so the test decides whether sound files
    // exist, not the disk. failure is only read when the result is false.
    bool Validate(const OptionForm &form, OptionExchange::Failure &failure, bool filesExist = true) const
    {
        return OptionExchange::Validate(form, [filesExist](const QString &) { return filesExist; }, failure);
    }
};

TEST_F(OptionExchangeTest, FilledValuesStoreBackUnchanged)
{
    options[O::DefaultQuestionCount].Set(42);
    options[O::AgentLanguageId].Set(QStringLiteral("411,jpx/ja"));
    system[SystemSetting::MakeBackupFlag].Set(false);
    // Fill puts each value on one control: 1157 on the general page holds the question count, 1197
    // on the voice page the agent language text, and 1331 on the file page the backup flag.
    const OptionForm form = Filled();
    EXPECT_EQ(form.Value(P::kGeneral, 1157).toInt(), 42);
    EXPECT_EQ(form.Text(P::kVoice, 1197), QStringLiteral("411,jpx/ja"));
    EXPECT_FALSE(form.Checked(P::kFile, 1331));

    OptionExchange::Failure failure;
    ASSERT_TRUE(Validate(form, failure));
    // The options are changed after filling, so the asserts below can only pass if Store copies
    // the form's values back over them.
    options[O::DefaultQuestionCount].Set(1);
    system[SystemSetting::MakeBackupFlag].Set(true);
    OptionExchange::Store(form, options, system);
    EXPECT_EQ(options[O::DefaultQuestionCount].Value(), 42);
    EXPECT_FALSE(system[SystemSetting::MakeBackupFlag].Value());
}

TEST_F(OptionExchangeTest, ControlsThatStandForAnOptionInTheirOwnWay)
{
    // "multi-judge-count" 2 is no radio of its own: it shows as "all answers" and is
    // stored as 0.
    options[O::MultiJudgeCount].Set(2);
    options[O::RandomMistakeReply].Set(false);
    options[O::AutoWebdicSearchTiming].Set(0);
    OptionForm form = Filled();
    // With the count at 2, radio 1164 is checked and 1165 is not. With the random mistake reply
    // off, 1147 is checked and 1148 is not.
    EXPECT_TRUE(form.Checked(P::kReplyInput, 1164));
    EXPECT_FALSE(form.Checked(P::kReplyInput, 1165));
    EXPECT_TRUE(form.Checked(P::kReply, 1147));
    EXPECT_FALSE(form.Checked(P::kReply, 1148));
    EXPECT_EQ(form.Value(P::kExternal, 1351).toInt(), 0);
    OptionExchange::Store(form, options, system);
    // Storing the unchanged form turns 2 into 0, because the radio that 2 fell on stands for 0.
    EXPECT_EQ(options[O::MultiJudgeCount].Value(), 0);

    // Checking 1165 makes Store write 1, so the stored value comes from the radio and not from the
    // option's earlier value.
    form.SetValue(P::kReplyInput, 1165, true);
    form.SetValue(P::kExternal, 1351, 1);
    OptionExchange::Store(form, options, system);
    EXPECT_EQ(options[O::MultiJudgeCount].Value(), 1);
    EXPECT_EQ(options[O::AutoWebdicSearchTiming].Value(), 1);
}

TEST_F(OptionExchangeTest, OpacityTakesTheNearestItemAndStoresItsPercentage)
{
    struct Case
    {
        int stored;
        int index;
        int saved;
    };
    // Each case gives a stored percentage, the item index it should pick, and the percentage saved
    // back for that index. For example, 55 goes to index 4 (saved as 50) and 57 to index 5 (saved
    // as 60), so a tie goes to the lower item. 0 and 250 clamp to the first and last items. In
    // every case the saved value is (index+1)*10.
    for (const Case c : {Case{100, 9, 100}, Case{30, 2, 30}, Case{55, 4, 50}, Case{57, 5, 60}, Case{0, 0, 10},
                         Case{250, 9, 100}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(OpacityChoice::IndexFor(c.stored), c.index);
        EXPECT_EQ(OpacityChoice::ValueAt(c.index), c.saved);
    }
}

TEST_F(OptionExchangeTest, ASwitchedOnSoundMustExistAndASwitchedOffOneIsStoredEmpty)
{
    // Filled from the defaults, the correct-sound switch 1066 is on and its path 1060 points into
    // the built installation's data folder.
    OptionForm form = Filled();
    EXPECT_TRUE(form.Checked(P::kReply, 1066));
    EXPECT_EQ(form.Text(P::kReply, 1060), BuiltShareFolder() + QStringLiteral("/data/Correct.wav"));

    OptionExchange::Failure failure;
    // With every file reported missing, Validate fails on the reply page and names the correct
    // sound first. Once that switch is off, it moves on to the incorrect sound, whose switch is
    // 1067.
    EXPECT_FALSE(Validate(form, failure, false));
    EXPECT_EQ(failure.page, P::kReply);
    EXPECT_EQ(failure.message, OptionExchange::kCorrectSoundMissing);

    form.SetValue(P::kReply, 1066, false);
    EXPECT_FALSE(Validate(form, failure, false));
    EXPECT_EQ(failure.message, OptionExchange::kIncorrectSoundMissing);

    form.SetValue(P::kReply, 1067, false);
    ASSERT_TRUE(Validate(form, failure, false));
    // With both switches off, the paths are not checked, and Store writes empty strings even
    // though the form still holds the paths.
    OptionExchange::Store(form, options, system);
    EXPECT_EQ(options[O::CorrectSound].Value(), QString());
    EXPECT_EQ(options[O::IncorrectSound].Value(), QString());
}

TEST_F(OptionExchangeTest, NumbersOutsideTheirRangeOrUnreadableAreRefused)
{
    struct Case
    {
        int page;
        int control;
        QVariant value;
        bool ok;
        QString message;
    };
    // Each case sets one control on a freshly filled form. 200 is the top of the question-count
    // range and 201 is one past it; 499 is one below the 500 to 30000 range. Text and an empty
    // QVariant cannot be read as numbers, and for these the expected message is empty.
    const Case cases[] = {
        {P::kGeneral, 1157, 200, true, {}},
        {P::kGeneral, 1157, 201, false, QStringLiteral("0 から 200 までの整数を入力してください。")},
        {P::kReplyInput, 1065, 499, false, QStringLiteral("500 から 30000 までの整数を入力してください。")},
        {P::kReplyInput, 1194, 50, true, {}},
        {P::kReplySelect, 1069, QStringLiteral("abc"), false, {}},
        {P::kReply, 1061, QVariant(), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        OptionForm form = Filled();
        form.SetValue(c.page, c.control, c.value);
        OptionExchange::Failure failure;
        // Only the failing cases check which page and message Validate reports.
        EXPECT_EQ(Validate(form, failure), c.ok);
        if (!c.ok) {
            EXPECT_EQ(failure.page, c.page);
            EXPECT_EQ(failure.message, c.message);
        }
    }
}

TEST_F(OptionExchangeTest, RestoreGivesTheOptionsOwnDefaultsAndThePathsInForce)
{
    // Options are moved off their defaults and two paths are edited in the form, so the restore
    // can be seen to reset some values and keep others.
    options[O::AlwaysOnTop].Set(true);
    options[O::UseWavVoice].Set(false);
    options[O::CorrectWaitMsec].Set(900);
    options[O::MultiJudgeCount].Set(1);
    options[O::CorrectSound].Set(QString());
    options[O::VoiceRate].Set(7);
    OptionForm form = Filled();
    form.SetValue(P::kFile, 1094, QStringLiteral("/elsewhere.zeldb7"));
    form.SetValue(P::kFile, 1098, QStringLiteral("/my/voices"));

    // RestoreDefaults writes each option's own default into the form. The database path 1094 comes
    // back from the system setting in force, while the edited voice folder 1098 is kept.
    OptionExchange::RestoreDefaults(options, system, form);
    EXPECT_FALSE(form.Checked(P::kReply, 1174)); // "always-on-top" is off by default
    EXPECT_TRUE(form.Checked(P::kVoice, 1199));  // "use-wav-voice" is on by default
    // Control 1061 goes back to 200 from the 900 that was in force.
    EXPECT_EQ(form.Value(P::kReply, 1061).toInt(), 200);
    EXPECT_TRUE(form.Checked(P::kReplyInput, 1164));
    // The sound's file comes back, its switch stays off.
    EXPECT_FALSE(form.Checked(P::kReply, 1066));
    EXPECT_EQ(form.Text(P::kReply, 1060), BuiltShareFolder() + QStringLiteral("/data/Correct.wav"));
    EXPECT_EQ(form.Value(P::kVoice, 1179).toInt(), 7); // not a control the restore touches
    EXPECT_EQ(form.Text(P::kFile, 1094), system[SystemSetting::DatabasePath].Value());
    EXPECT_EQ(form.Text(P::kFile, 1098), QStringLiteral("/my/voices"));
    // Nothing in force changes until the dialog stores the form.
    EXPECT_TRUE(options[O::AlwaysOnTop].Value());
}

TEST(EnablingRuleTest, ControlsFollowTheirSwitches)
{
    // Each case gives a page, the set of checked switch ids, whether speech is available, a
    // control, and whether that control should be enabled.
    struct Case
    {
        int page;
        std::set<int> checked;
        bool speech;
        int control;
        bool enabled;
    };
    namespace P = OptionPage;
    const Case cases[] = {
        {P::kGeneral, {}, true, 1101, true},
        {P::kGeneral, {1174}, true, 1101, false},
        {P::kReply, {1066}, true, 1014, true},
        {P::kReply, {1067}, true, 1014, false},
        {P::kReplyInput, {1164}, true, 1069, false},
        {P::kReplyInput, {1165}, true, 1162, true},
        {P::kReplyInput, {1152}, true, 1065, true},
        {P::kReplyInput, {}, true, 1166, false},
        {P::kReplyInput, {1175}, true, 1194, true},
        {P::kReplyInput, {1174}, true, 1195, true},
        {P::kReplyInput, {}, true, 1073, false},
        {P::kReplySelect, {1156}, true, 1164, true},
        {P::kReplySelect, {1154}, true, 1067, false},
        {P::kReplySelect, {1157}, true, 1074, true},
        {P::kVoice, {1169}, true, 1196, true},
        {P::kVoice, {1169}, false, 1196, false},
        {P::kVoice, {1169}, false, 1015, false},
        {P::kVoice, {1170}, false, 1015, true},
        {P::kVoice, {1170}, true, 1197, true},
        {P::kVoice, {}, true, 1275, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.control);
        int matched = 0;
        // Every control in the cases must be governed by exactly one rule on its page, so a
        // duplicate or missing rule makes matched differ from 1.
        for (const EnablingRule &rule : EnablingRules()) {
            if (rule.page != c.page || std::find(rule.controls.begin(), rule.controls.end(), c.control) == rule.controls.end())
                continue;
            ++matched;
            // Enables is given a lookup that reports whether a switch id is checked, plus the
            // speech flag.
            EXPECT_EQ(rule.Enables([&](int id) { return c.checked.count(id) > 0; }, c.speech), c.enabled);
        }
        EXPECT_EQ(matched, 1);
    }
}

TEST(EnablingRuleTest, ThePartialMatchSwitchesExcludeEachOther)
{
    // The first exclusive pair links 1174 and 1175 on the reply input page. OtherOf gives 0 for an
    // id outside the pair.
    const ExclusivePair &pair = ExclusivePairs().front();
    EXPECT_EQ(pair.page, OptionPage::kReplyInput);
    EXPECT_EQ(pair.OtherOf(1174), 1175);
    EXPECT_EQ(pair.OtherOf(1175), 1174);
    EXPECT_EQ(pair.OtherOf(1151), 0);
}

} // namespace
