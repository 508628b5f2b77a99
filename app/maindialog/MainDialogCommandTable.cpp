#include "app/maindialog/MainDialogCommandTable.h"

#include <QRegularExpression>

#include <map>

namespace {

using namespace MainDialogCommand;

enum Menu { kFile, kStudy, kView, kTools, kHelpMenu };

MainDialogCommandInfo Item(int id, int menu, const char *text, const char *prompt, const char *key = "",
                           bool separatorBefore = false, int mode = -1)
{
    return {id, menu, QString::fromUtf8(text), QString::fromUtf8(prompt), QString::fromUtf8(key), separatorBefore,
            mode};
}

} // namespace

const std::vector<QString> &MainDialogMenuTitles()
{
    static const std::vector<QString> titles = {QStringLiteral("ファイル(&F)"), QStringLiteral("学習(&S)"),
                                                QStringLiteral("表示(&V)"), QStringLiteral("ツール(&T)"),
                                                QStringLiteral("ヘルプ(&H)")};
    return titles;
}

const std::vector<MainDialogCommandInfo> &MainDialogCommands()
{
    static const std::vector<MainDialogCommandInfo> commands = {
        Item(kSelectSection, kFile, "問題集の選択(&Q)...", "問題集を選択します"),
        Item(kEditSets, kFile, "問題集の編集(&E)...", "問題集エディタ (ZelEditor) を起動します"),
        Item(kTrashBox, kFile, "ゴミ箱を開く(&T)...", ""),
        Item(kCreateSetFromQuestions, kFile, "選択された問題から問題集を作成...(&L)",
             "現在選択されている問題のみが含まれる新しい問題集を作成します", "", true),
        Item(kExport, kFile, "問題集のファイル出力(&F)...",
             "問題をファイルに出力します（ワープロや表計算ソフトなどで印刷できます）"),
        Item(kSearch, kFile, "検索(&S)...", "全問題集から問題を検索します", "CTRL+F or F8", true),
        Item(kPrint, kFile, "印刷ツール(&P)...", "問題集の印刷プレビューを表示します", "CTRL+P"),
        Item(kShortcut, kFile, "問題集のショートカットの作成(&S)...", "問題集のショートカットをデスクトップに作成します",
             "", true),
        Item(kReloadDatabase, kFile, "データベースの再読込(&M)", "問題集データベースと履歴ファイルを再読込",
             "Shift+F5", true),
        Item(kExit, kFile, "逃げる(&X)", "ZEL を終了", "", true),
        Item(kModeTyping, kStudy, "タイピングモード(&J)", "タイピングモードに設定", "", false, 0),
        Item(kModeFourChoice, kStudy, "４択モード(&F)", "４択モードに設定", "", false, 3),
        Item(kModeTypingR, kStudy, "タイピングモードR(&E)", "タイピングモードRに設定", "", false, 2),
        Item(kModeFourChoiceR, kStudy, "４択モードR(&4)", "４択モードRに設定", "", false, 1),
        Item(kModeSpeedReply, kStudy, "SpeedReply(&S)",
             "スピードリプライ（問題と答えが表示され、答えを入力していく学習モード）に設定", "", false, 4),
        Item(kLastStudied, kStudy, "前回学習した問題(&L)", "前回学習した問題をもう一度学習", "", true),
        Item(kLastMistaken, kStudy, "前回に間違えた問題(&M)", "前回の学習で間違えた問題をもう一度学習"),
        Item(kTabSet, kView, "問題集の情報(&I)", "問題集情報ページを表示", "F2"),
        Item(kTabLog, kView, "学習(&L)", "学習ページを表示", "F3"),
        Item(kTabQuestionLog, kView, "問題毎の履歴(&Q)", "問題毎の履歴ページを表示", "F4"),
        Item(kTabRanking, kView, "インターネットランキング(&R)", "インターネットランキングのページを表示", "F5"),
        Item(kTabSmartLearning, kView, "スマート学習(&S)", "", "F6"),
        Item(kQuestionList, kView, "問題一覧(&P)...", "問題の一覧を表示", "F7", true),
        Item(kOptions, kTools, "オプション設定(&O)...", "オプション設定の変更", "F12"),
        Item(kUsers, kTools, "利用者の追加・変更・削除(&U)...", "利用者の変更", "F11"),
        Item(kDefrag, kTools, "デフラグ(&D)...", "削除済みのファイルを実際に削除します", "", true),
        Item(kHelp, kHelpMenu, "ヘルプ(&H)", "ヘルプを表示します", "F1"),
        Item(kReadme, kHelpMenu, "最初にお読みください(&R)", "Readme.txt ファイルを開く"),
        Item(kHomePage, kHelpMenu, "ホームページ(&W)...", "作者のホームページを開く"),
        Item(kAbout, kHelpMenu, "バージョン情報(&V)...", "ZEL のバージョン情報を表示", "", true),
        Item(kModeCard, -1, "カードモード", "カードモードに設定", "", false, 5),
        Item(kModeDictation, -1, "ディクテーション", "ディクテーションモードに設定", "", false, 6),
    };
    return commands;
}

const MainDialogCommandInfo *FindMainDialogCommand(int id)
{
    for (const MainDialogCommandInfo &command : MainDialogCommands()) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

const std::vector<int> &MainDialogToolbarCommands()
{
    static const std::vector<int> toolbar = {kShortcut, kPrint,      kQuestionList, 0,          kModeCard,
                                             kModeFourChoice, kModeFourChoiceR, kModeTyping, kModeTypingR,
                                             kModeSpeedReply, kModeDictation, 0, kLastStudied, kLastMistaken,
                                             0, kEditSets, kUsers, kOptions, 0, kHomePage, kHelp, kExit};
    return toolbar;
}

const std::vector<int> &MainDialogEmptySetCommands()
{
    static const std::vector<int> commands = {kShortcut,       kQuestionList, kModeCard,     kModeTyping,
                                              kModeFourChoice, kModeTypingR,  kModeFourChoiceR, kModeSpeedReply,
                                              kLastMistaken,   kLastStudied};
    return commands;
}

QString MainDialogMenuTextPlain(const MainDialogCommandInfo &command)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)|\\.\\.\\.|&"));
    return QString(command.text).remove(accelerator);
}

QString MainDialogToolbarText(const MainDialogCommandInfo &command)
{
    // The toolbar is narrower than all its buttons at the window's smallest size: short
    // words keep every mode button on it; the menu keeps the long text.
    static const std::map<int, const char *> shortTexts = {
        {kShortcut, "ショートカット"}, {kPrint, "印刷"},           {kQuestionList, "一覧"},
        {kModeCard, "カード"},         {kModeFourChoice, "４択"}, {kModeFourChoiceR, "４択R"},
        {kModeTyping, "タイピング"},   {kModeTypingR, "タイピングR"}, {kLastStudied, "前回の問題"},
        {kLastMistaken, "前回の間違い"}, {kEditSets, "編集"},      {kUsers, "利用者"},
        {kOptions, "設定"},
    };
    const auto found = shortTexts.find(command.id);
    return found != shortTexts.end() ? QString::fromUtf8(found->second) : MainDialogMenuTextPlain(command);
}

int MainDialogModeCommand(int mid)
{
    for (const MainDialogCommandInfo &command : MainDialogCommands()) {
        if (command.mode == mid && mid >= 0)
            return command.id;
    }
    return 0;
}
