#pragma once

#include <QString>
#include <vector>

class CZelApp;
class CZelDlg;
class MainDialogFileCommands;
class MainDialogStudyCommands;
class MainDialogToolCommands;

// The commands of the main dialog's menu and toolbar, by the ids they were designed with.
namespace MainDialogCommand {
constexpr int kSelectSection = 273;
constexpr int kEditSets = 32791;
constexpr int kTrashBox = 32898;
constexpr int kCreateSetFromQuestions = 32855;
constexpr int kExport = 270;
constexpr int kSearch = 1001;
constexpr int kPrint = 199;
constexpr int kShortcut = 32796;
constexpr int kSectionShortcut = 32785;
constexpr int kReloadDatabase = 1025;
constexpr int kExit = 32827;
// The mode commands' ids, as the modes' rows (StudyMode::Traits::commandId) give them.
constexpr int kModeTyping = 32792;
constexpr int kModeFourChoice = 209;
constexpr int kModeTypingR = 210;
constexpr int kModeFourChoiceR = 32794;
constexpr int kModeSpeedReply = 32793;
constexpr int kModeCard = 32835;
constexpr int kModeDictation = 32836;
constexpr int kLastStudied = 32823;
constexpr int kLastMistaken = 32824;
constexpr int kTabSet = 32803;
constexpr int kTabLog = 32802;
constexpr int kTabQuestionLog = 32804;
constexpr int kTabRanking = 230;
constexpr int kTabSmartLearning = 32859;
constexpr int kQuestionList = 32787;
constexpr int kOptions = 32826;
constexpr int kUsers = 32798;
constexpr int kDefrag = 32841;
constexpr int kHelp = 32790;
constexpr int kReadme = 32789;
constexpr int kHomePage = 32795;
constexpr int kAbout = 32773;
constexpr int kStart = 1193;
} // namespace MainDialogCommand

struct MainDialogCommandInfo;

// Who carries the commands out: the window and the classes of its menus' commands.
struct MainDialogCommandTarget
{
    CZelApp &app;
    CZelDlg &dialog;
    MainDialogFileCommands &files;
    MainDialogStudyCommands &studies;
    MainDialogToolCommands &tools;
};

// What a command does; it is given its own row (the mode and tab commands read it).
using MainDialogCommandHandler = void (*)(const MainDialogCommandTarget &target, const MainDialogCommandInfo &row);

struct MainDialogCommandInfo
{
    int id = 0;
    // The menu it stands in (index into MainDialogMenuTitles()); -1 for the toolbar only or
    // for none.
    int menu = -1;
    QString text;
    // Shown in the status bar while the item is highlighted; may be empty.
    QString prompt;
    // The key written beside the item, e.g. "F7".
    QString keyLabel;
    // Put a separator above it in its menu.
    bool separatorBefore = false;
    // The study mode it makes current; -1 for none.
    int mode = -1;
    // What choosing it does.
    MainDialogCommandHandler run = nullptr;
};

// "ファイル(&F)", "学習(&S)", "表示(&V)", "ツール(&T)", "ヘルプ(&H)".
const std::vector<QString> &MainDialogMenuTitles();
// Every command in menu order; the toolbar-only commands last.
const std::vector<MainDialogCommandInfo> &MainDialogCommands();
// The command of the id, also of those that no menu or toolbar carries (the start button,
// the section pop-up menu's shortcut); null for an id that is no command.
const MainDialogCommandInfo *FindMainDialogCommand(int id);
// The toolbar's commands in order; 0 stands for a separator.
const std::vector<int> &MainDialogToolbarCommands();
// The short text of a toolbar button: the menu text without its accelerator and dots.
QString MainDialogToolbarText(const MainDialogCommandInfo &command);
// The menu text without its mnemonic and dots: the tip of the command's toolbar button.
QString MainDialogMenuTextPlain(const MainDialogCommandInfo &command);
// The mode command of mid; 0 for a number that is no mode.
int MainDialogModeCommand(int mid);
