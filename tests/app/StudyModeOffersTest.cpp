/*
 * Checks that every study mode is offered consistently. Each row gives the mode number, the
 * command-line switch, the desktop shortcut's title, and the main dialog's command id, menu text,
 * prompt and toolbar text. These are compared with ParseCommandLine, DesktopShortcut and the main
 * dialog command table. It also checks the study menu and toolbar order, and the time-limit groups
 * that TimeLimitGroup::OfFamily gives each mode family.
 */
#include "app/maindialog/MainDialogCommandTable.h"
#include "app/options/TimeLimitGroup.h"
#include "app/shortcuts/DesktopShortcut.h"
#include "app/startup/CommandLine.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Where the study program offers each mode, written out: users' command lines and the
// desktop shortcuts they have made name modes by these switches, and users find the modes
// by these menu items and buttons. The rows are in the order of the mode lists.
TEST(StudyModeOffers, EveryModeIsOfferedByItsSwitchShortcutAndCommand)
{
    struct Case
    {
        // The mode number that ParseCommandLine stores in options.mode and that the mode's command
        // carries.
        int mid;
        const char *commandSwitch;
        int shortcutIndex; // -1: the shortcut offers no such mode
        const char *shortcutTitle;
        int commandId;
        const char *menuText;
        const char *prompt;
        const char *toolbarText;
    };
    const Case cases[] = {
        {5, "/card", 0, "【カードモード】", 32835, "カードモード", "カードモードに設定", "カード"},
        {3, "/je4", 1, "【４択モード】", 209, "４択モード(&F)", "４択モードに設定", "４択"},
        {1, "/ej4", 2, "【４択モードR】", 32794, "４択モードR(&4)", "４択モードRに設定", "４択R"},
        {0, "/je", 3, "【タイピングモード】", 32792, "タイピングモード(&J)", "タイピングモードに設定", "タイピング"},
        {2, "/ej", 4, "【タイピングモードR】", 210, "タイピングモードR(&E)", "タイピングモードRに設定", "タイピングR"},
        {4, "/SpeedReply", 5, "【SpeedReply】", 32793, "SpeedReply(&S)",
         "スピードリプライ（問題と答えが表示され、答えを入力していく学習モード）に設定", "SpeedReply"},
        {6, "/dictation", -1, nullptr, 32836, "ディクテーション", "ディクテーションモードに設定", "ディクテーション"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandSwitch);
        const QString commandSwitch = QString::fromUtf8(c.commandSwitch);
        // A switch is accepted in any case; for example "/SpeedReply" is also tried as
        // "/speedreply" and "/SPEEDREPLY".
        for (const QString &typed : {commandSwitch, commandSwitch.toLower(), commandSwitch.toUpper()}) {
            CAutorunOption options;
            // Other switches surround the mode switch, so it is recognised within a full autorun
            // line.
            ParseCommandLine(options, {QStringLiteral("/autorun"), typed, QStringLiteral("/s"), QStringLiteral("A")});
            EXPECT_EQ(options.mode, c.mid) << typed.toStdString();
        }

        if (c.shortcutIndex >= 0) {
            const DesktopShortcut shortcut(QStringLiteral("s"), 8, c.shortcutIndex);
            EXPECT_EQ(shortcut.Title(), QString::fromUtf8(c.shortcutTitle));
            // The shortcut's second argument is the mode's switch, so a shortcut starts the same
            // mode as a typed command line.
            EXPECT_EQ(shortcut.Arguments().value(1), commandSwitch);
            // The title is the mode's name from ModeNames wrapped in 【】, so ModeNames is indexed
            // by the same shortcut index.
            EXPECT_EQ(u'【' + DesktopShortcut::ModeNames().value(c.shortcutIndex) + u'】',
                      QString::fromUtf8(c.shortcutTitle));
        }

        // The mode maps to a command id, and that id leads back to a command with the same mode.
        EXPECT_EQ(MainDialogModeCommand(c.mid), c.commandId);
        const MainDialogCommandInfo *command = FindMainDialogCommand(c.commandId);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->mode, c.mid);
        EXPECT_EQ(command->text, QString::fromUtf8(c.menuText));
        EXPECT_EQ(command->prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(MainDialogToolbarText(*command), QString::fromUtf8(c.toolbarText));
    }
    // Six shortcut modes, since dictation has none.
    EXPECT_EQ(DesktopShortcut::ModeNames().size(), 6);
    // Mode 7 has no command, and the lookup gives 0.
    EXPECT_EQ(MainDialogModeCommand(7), 0);

    // The study menu's items, and the mode commands only the toolbar carries at the end of
    // the commands.
    std::vector<int> studyMenu;
    // Collects the study menu's commands in table order; that order differs from the rows' order.
    for (const MainDialogCommandInfo &command : MainDialogCommands()) {
        if (command.menu == 1)
            studyMenu.push_back(command.id);
    }
    using namespace MainDialogCommand;
    EXPECT_EQ(studyMenu, (std::vector<int>{32792, 209, 210, 32794, 32793, kLastStudied, kLastMistaken}));
    const std::vector<MainDialogCommandInfo> &commands = MainDialogCommands();
    ASSERT_GE(commands.size(), 2u);
    // The last two commands have menu -1: they appear on the toolbar only.
    EXPECT_EQ(commands[commands.size() - 2].id, 32835);
    EXPECT_EQ(commands[commands.size() - 2].menu, -1);
    EXPECT_EQ(commands.back().id, 32836);
    EXPECT_EQ(commands.back().menu, -1);

    // The toolbar's mode commands follow the rows' order, with 0 entries between the groups.
    EXPECT_EQ(MainDialogToolbarCommands(),
              (std::vector<int>{kShortcut, kPrint, kQuestionList, 0, 32835, 209, 32794, 32792, 210, 32793, 32836, 0,
                                kLastStudied, kLastMistaken, 0, kEditSets, kUsers, kOptions, 0, kHomePage, kHelp,
                                kExit}));
}

// The typing page and the four-choice page show a group of time limits for each mode that
// owns its limits, titled by the mode; the options and their stored values go by these ids.
TEST(StudyModeOffers, OptionsPagesShowEachModesTimeLimits)
{
    // These three check-box texts are shared by groups of different modes.
    const QString start = QStringLiteral("回答開始までに制限時間を設ける");
    const QString show = QStringLiteral("選択肢表示までに制限時間を設ける");
    const QString reply = QStringLiteral("回答の制限時間を設ける");
    struct Case
    {
        StudyMode::Family family;
        std::vector<TimeLimitGroup> groups;
    };
    // Each limit's values are check, text, edit, min, max and label. For example, the typing
    // mode's start limit runs from 500 to 30000, and the show limits from 0 to 5000. The
    // reply-limit controls 1155/1067/1166 appear in both a Typed and a FourChoice group.
    const Case cases[] = {
        {StudyMode::Family::Typed,
         {{QStringLiteral("タイピングモード"), {{1152, start, 1065, 500, 30000, 1161}}},
          {QStringLiteral("タイピングモードR"), {{1155, reply, 1067, 1000, 30000, 1166}}}}},
        {StudyMode::Family::FourChoice,
         {{QStringLiteral("４択モードR"), {{1154, show, 1066, 0, 5000, 1163}, {1155, reply, 1067, 1000, 30000, 1166}}},
          {QStringLiteral("４択モード"), {{1156, show, 1068, 0, 5000, 1164}, {1157, reply, 1069, 1000, 30000, 1167}}}}},
        {StudyMode::Family::Card, {}},
    };
    for (const Case &c : cases) {
        const std::vector<TimeLimitGroup> groups = TimeLimitGroup::OfFamily(c.family);
        // Sizes are asserted first so the indexing below stays within both vectors.
        ASSERT_EQ(groups.size(), c.groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            SCOPED_TRACE(c.groups[i].title.toStdString());
            EXPECT_EQ(groups[i].title, c.groups[i].title);
            ASSERT_EQ(groups[i].limits.size(), c.groups[i].limits.size());
            for (size_t j = 0; j < groups[i].limits.size(); ++j) {
                const TimeLimitControl &got = groups[i].limits[j];
                const TimeLimitControl &want = c.groups[i].limits[j];
                // std::tie compares all six fields at once, and a failure prints both tuples.
                EXPECT_EQ(std::tie(got.check, got.text, got.edit, got.min, got.max, got.label),
                          std::tie(want.check, want.text, want.edit, want.min, want.max, want.label));
            }
        }
    }
}

} // namespace
