/*
 * Builds the main dialog's command rows once, in function statics: the file menu, the study menu's
 * mode commands, the commands after them, then the mode commands that only the toolbar carries,
 * with every mode row generated from the StudyMode traits. FindMainDialogCommand searches those
 * rows and then the off-menu ones by id. The toolbar list refers to commands only by id, with 0 as
 * a separator, and the text helpers derive the button and tip text from a row. Handlers are plain
 * function pointers that receive the target and their own row, so one handler can serve many rows
 * by reading the row's mode or id.
 */
#include "app/maindialog/MainDialogCommandTable.h"

#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogFileCommands.h"
#include "app/maindialog/MainDialogHelpCommands.h"
#include "app/maindialog/MainDialogPrinting.h"
#include "app/maindialog/MainDialogStudyCommands.h"
#include "app/maindialog/MainDialogTabs.h"
#include "app/maindialog/MainDialogToolCommands.h"
#include "db/StudyMode.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

using namespace MainDialogCommand;
using Target = const MainDialogCommandTarget &;
using Row = const MainDialogCommandInfo &;

// Indices into MainDialogMenuTitles(), in the same order; a row's menu field holds one of these or
// -1.
enum Menu { kFile, kStudy, kView, kTools, kHelpMenu };

// The defaults give a row with no key label, no separator and no mode; the UTF-8 literals become
// QStrings once, when a table is built.
MainDialogCommandInfo Item(int id, int menu, MainDialogCommandHandler run, const char *text, const char *prompt,
                           const char *key = "", bool separatorBefore = false, int mode = -1)
{
    return {id,   menu, QString::fromUtf8(text), QString::fromUtf8(prompt), QString::fromUtf8(key), separatorBefore,
            mode, run};
}

// Shared by every mode row: the mode comes from the row itself, so no row needs its own lambda.
void SelectMode(Target target, Row row)
{
    target.dialog.SelectStudyMode(row.mode);
}

// Shared by the view menu's tab rows: the row's own id is mapped to the tab it shows.
void ShowTab(Target target, Row row)
{
    target.dialog.SwitchTab(MainDialogTabs::TabOfCommand(row.id));
}

// The commands that make a mode current, from the modes' rows: those of the study menu in
// the menu's order, or those that only the toolbar carries in the order of the mode lists.
std::vector<MainDialogCommandInfo> ModeCommands(bool inStudyMenu)
{
    std::vector<const StudyMode::Traits *> modes;
    for (const StudyMode::Traits &mode : StudyMode::InListOrder()) {
        // A negative studyMenuPlace keeps a mode out of the study menu, so each call takes exactly
        // one of the two groups.
        if ((mode.studyMenuPlace >= 0) == inStudyMenu)
            modes.push_back(&mode);
    }
    // The sort is stable, so modes with equal places, as the toolbar-only ones may all have, keep
    // the order InListOrder gave them.
    std::stable_sort(modes.begin(), modes.end(), [](const StudyMode::Traits *a, const StudyMode::Traits *b) {
        return a->studyMenuPlace < b->studyMenuPlace;
    });
    std::vector<MainDialogCommandInfo> commands;
    for (const StudyMode::Traits *mode : modes) {
        // Toolbar-only mode rows get menu -1, so they are put in no menu but can still be found by
        // id.
        commands.push_back(Item(mode->commandId, inStudyMenu ? kStudy : -1, SelectMode, mode->commandText,
                                mode->commandPrompt, "", false, mode->mid));
    }
    return commands;
}

// The commands of the window's own buttons and of the section pop-up menu.
const std::vector<MainDialogCommandInfo> &OffMenuCommands()
{
    // These rows are not part of MainDialogCommands(); only FindMainDialogCommand reaches them.
    static const std::vector<MainDialogCommandInfo> commands = {
        Item(kStart, -1, [](Target t, Row) { t.dialog.OnOkButton(); }, "", ""),
        Item(kSectionShortcut, -1, [](Target t, Row) { t.files.CreateShortcut(); }, "", ""),
    };
    return commands;
}

} // namespace

const std::vector<QString> &MainDialogMenuTitles()
{
    // The order must match the Menu enum above, because each row stores its menu as an index into
    // this list.
    static const std::vector<QString> titles = {QStringLiteral("ファイル(&F)"), QStringLiteral("学習(&S)"),
                                                QStringLiteral("表示(&V)"), QStringLiteral("ツール(&T)"),
                                                QStringLiteral("ヘルプ(&H)")};
    return titles;
}

namespace {

// The file menu's commands, the first of the menus.
std::vector<MainDialogCommandInfo> FileMenuCommands()
{
    // Rows in menu order; those with separatorBefore set begin a new group in the file menu.
    return {
        Item(kSelectSection, kFile, [](Target t, Row) { t.dialog.SelectSection(); },
             "問題集の選択(&Q)...", "問題集を選択します"),
        Item(kEditSets, kFile, [](Target t, Row) { t.files.EditSets(); },
             "問題集の編集(&E)...", "問題集エディタ (ZelEditor) を起動します"),
        Item(kTrashBox, kFile, [](Target t, Row) { t.files.OpenTrashBox(); },
             "ゴミ箱を開く(&T)...", ""),
        Item(kCreateSetFromQuestions, kFile, [](Target t, Row) { t.files.CreateSetFromQuestions(); },
             "選択された問題から問題集を作成...(&L)",
             "現在選択されている問題のみが含まれる新しい問題集を作成します", "", true),
        Item(kExport, kFile, [](Target t, Row) { t.files.Export(); },
             "問題集のファイル出力(&F)...",
             "問題をファイルに出力します（ワープロや表計算ソフトなどで印刷できます）"),
        Item(kSearch, kFile, [](Target t, Row) { t.files.Search(); },
             "検索(&S)...", "全問題集から問題を検索します", "CTRL+F or F8", true),
        Item(kPrint, kFile, [](Target t, Row) { MainDialogPrinting::OpenSheetPrinter(t.app, &t.dialog); },
             "印刷ツール(&P)...", "問題集の印刷プレビューを表示します", "CTRL+P"),
        Item(kShortcut, kFile, [](Target t, Row) { t.files.CreateShortcutForCurrent(); },
             "問題集のショートカットの作成(&S)...", "問題集のショートカットをデスクトップに作成します",
             "", true),
        Item(kReloadDatabase, kFile, [](Target t, Row) { t.files.ReloadDatabase(); },
             "データベースの再読込(&M)", "問題集データベースと履歴ファイルを再読込",
             "Shift+F5", true),
        Item(kExit, kFile, [](Target t, Row) { t.dialog.reject(); },
             "逃げる(&X)", "ZEL を終了", "", true),
    };
}

// The menu commands that follow the study menu's mode commands.
std::vector<MainDialogCommandInfo> CommandsAfterModes()
{
    // The first two rows belong to the study menu and must follow its mode rows, which is why they
    // are not joined to the file menu's rows; the rest fill the view, tools and help menus in that
    // order.
    return {
        Item(kLastStudied, kStudy, [](Target t, Row) { t.studies.RunLastRun(false); },
             "前回学習した問題(&L)", "前回学習した問題をもう一度学習", "", true),
        Item(kLastMistaken, kStudy, [](Target t, Row) { t.studies.RunLastRun(true); },
             "前回に間違えた問題(&M)", "前回の学習で間違えた問題をもう一度学習"),
        Item(kTabSet, kView, ShowTab,
             "問題集の情報(&I)", "問題集情報ページを表示", "F2"),
        Item(kTabLog, kView, ShowTab,
             "学習(&L)", "学習ページを表示", "F3"),
        Item(kTabQuestionLog, kView, ShowTab,
             "問題毎の履歴(&Q)", "問題毎の履歴ページを表示", "F4"),
        Item(kTabRanking, kView, ShowTab,
             "インターネットランキング(&R)", "インターネットランキングのページを表示", "F5"),
        Item(kTabSmartLearning, kView, ShowTab,
             "スマート学習(&S)", "", "F6"),
        Item(kQuestionList, kView, [](Target t, Row) { t.studies.OpenQuestionList(); },
             "問題一覧(&P)...", "問題の一覧を表示", "F7", true),
        Item(kOptions, kTools, [](Target t, Row) { t.tools.Options(); },
             "オプション設定(&O)...", "オプション設定の変更", "F12"),
        Item(kUsers, kTools, [](Target t, Row) { t.tools.Users(); },
             "利用者の追加・変更・削除(&U)...", "利用者の変更", "F11"),
        Item(kDefrag, kTools, [](Target t, Row) { t.tools.Defrag(); },
             "デフラグ(&D)...", "削除済みのファイルを実際に削除します", "", true),
        Item(kHelp, kHelpMenu, [](Target, Row) { MainDialogHelpCommands::Help(); },
             "ヘルプ(&H)", "ヘルプを表示します", "F1"),
        Item(kReadme, kHelpMenu, [](Target, Row) { MainDialogHelpCommands::Readme(); },
             "最初にお読みください(&R)", "Readme.txt ファイルを開く"),
        Item(kHomePage, kHelpMenu, [](Target t, Row) { MainDialogHelpCommands::HomePage(&t.dialog); },
             "ホームページ(&W)...", "作者のホームページを開く"),
        Item(kAbout, kHelpMenu, [](Target t, Row) { MainDialogHelpCommands::About(t.dialog); },
             "バージョン情報(&V)...", "ZEL のバージョン情報を表示", "", true),
    };
}

} // namespace

const std::vector<MainDialogCommandInfo> &MainDialogCommands()
{
    // Built on first use by joining the four groups in menu order, so the toolbar-only mode rows
    // come after every menu row.
    static const std::vector<MainDialogCommandInfo> commands = [] {
        std::vector<MainDialogCommandInfo> all;
        for (const auto &part : {FileMenuCommands(), ModeCommands(true), CommandsAfterModes(), ModeCommands(false)})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return commands;
}

const MainDialogCommandInfo *FindMainDialogCommand(int id)
{
    // Menu and toolbar rows are searched first, then the off-menu ones; the first row with the id
    // is returned, and the pointer stays valid because both vectors are statics that are not
    // changed once built.
    for (const auto *commands : {&MainDialogCommands(), &OffMenuCommands()}) {
        for (const MainDialogCommandInfo &command : *commands) {
            if (command.id == id)
                return &command;
        }
    }
    return nullptr;
}

const std::vector<int> &MainDialogToolbarCommands()
{
    static const std::vector<int> toolbar = [] {
        // 0 marks a separator; every mode's command follows the first three tools in list order,
        // whether or not the mode is in the study menu.
        std::vector<int> ids = {kShortcut, kPrint, kQuestionList, 0};
        for (const StudyMode::Traits &mode : StudyMode::InListOrder())
            ids.push_back(mode.commandId);
        for (int id : {0, kLastStudied, kLastMistaken, 0, kEditSets, kUsers, kOptions, 0, kHomePage, kHelp, kExit})
            ids.push_back(id);
        return ids;
    }();
    return toolbar;
}

QString MainDialogMenuTextPlain(const MainDialogCommandInfo &command)
{
    // Removes a parenthesised mnemonic, any "..." and any lone "&": "問題一覧(&P)..." becomes "問題一覧",
    // and "選択された問題から問題集を作成...(&L)" loses both its dots and its "(&L)".
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|\\.\\.\\.|&"));
    return QString(command.text).remove(accelerator);
}

QString MainDialogToolbarText(const MainDialogCommandInfo &command)
{
    // The toolbar is narrower than all its buttons at the window's smallest size: short
    // words keep every mode button on it; the menu keeps the long text.
    if (const char *modeText = StudyMode::Of(command.mode).toolbarText)
        return QString::fromUtf8(modeText);
    // Reached when the mode's traits carry no toolbar word, which includes rows with no mode; ids
    // not in this map fall back to the plain menu text, so the help row shows "ヘルプ".
    static const std::map<int, const char *> shortTexts = {
        {kShortcut, "ショートカット"}, {kPrint, "印刷"},           {kQuestionList, "一覧"},
        {kLastStudied, "前回の問題"},
        {kLastMistaken, "前回の間違い"}, {kEditSets, "編集"},      {kUsers, "利用者"},
        {kOptions, "設定"},
    };
    const auto found = shortTexts.find(command.id);
    return found != shortTexts.end() ? QString::fromUtf8(found->second) : MainDialogMenuTextPlain(command);
}

int MainDialogModeCommand(int mid)
{
    // This is the same id that ModeCommands gave the mode's row, so FindMainDialogCommand on the
    // result finds that row.
    return StudyMode::Of(mid).commandId;
}
