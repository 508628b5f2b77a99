/*
 * Maps the tab indices to their names, commands, function keys, section-bar folders and status and
 * caption texts. kCommands is indexed by tab. TabOfCommand searches it in order, and CommandOfTab
 * indexes it after a range check.
 */
#include "app/maindialog/MainDialogTabs.h"

#include "app/maindialog/MainDialogCommandTable.h"

#include <array>

namespace MainDialogTabs {

namespace {

// Entry n must be the command of tab n, in the order kSet to kSmartLearning.
constexpr std::array<int, kCount> kCommands = {MainDialogCommand::kTabSet, MainDialogCommand::kTabLog,
                                               MainDialogCommand::kTabQuestionLog, MainDialogCommand::kTabRanking,
                                               MainDialogCommand::kTabSmartLearning};

bool IsTab(int tab)
{
    return tab >= 0 && tab < kCount;
}

} // namespace

QString Name(int tab)
{
    switch (tab) {
    case kSet: return QStringLiteral("問題集の情報");
    case kLog: return QStringLiteral("学習");
    case kQuestionLog: return QStringLiteral("問題毎の履歴");
    case kRanking: return QStringLiteral("インターネット\nランキング");
    case kSmartLearning: return QStringLiteral("スマート学習");
    default: return QString();
    }
}

int TabOfCommand(int command)
{
    for (int tab = 0; tab < kCount; ++tab) {
        if (kCommands[tab] == command)
            return tab;
    }
    return -1;
}

int CommandOfTab(int tab)
{
    // 0 for a tab outside 0 to kCount-1.
    return IsTab(tab) ? kCommands[tab] : 0;
}

int TabOfFunctionKey(int number)
{
    // Example: F4 gives number 4, which is kQuestionLog (2).
    switch (number) {
    case 2: return kSet;
    case 3: return kLog;
    case 4: return kQuestionLog;
    case 5: return kRanking;
    case 6: return kSmartLearning;
    default: return -1;
    }
}

QString FolderName(int folder)
{
    // Any value other than kSmartFolder, -1 included, names the normal folder.
    return folder == kSmartFolder ? QStringLiteral("スマート学習") : QStringLiteral("通常学習");
}

int FolderOfTab(int tab)
{
    if (tab == kSmartLearning)
        return kSmartFolder;
    // Example: kLog gives kNormalFolder, and kRanking gives -1.
    return tab == kRanking ? -1 : kNormalFolder;
}

QString GuideText(int tab, bool hasRankingId)
{
    switch (tab) {
    case kSet: return QStringLiteral("問題集の情報を確認しましょう");
    case kLog: return QStringLiteral("『覚える』ボタンを押して学習を始めましょう");
    case kQuestionLog: return QStringLiteral("覚えていない問題を探して、集中的に学習しましょう");
    case kRanking:
        return hasRankingId ? QStringLiteral("インターネットランキング情報の確認と更新ができます")
                            : QStringLiteral("インターネットランキングに参加して、あなたが学習していることを全世界に宣言しよう！");
    case kSmartLearning: return QStringLiteral("忘れてしまった問題が自動的に出題されます");
    default: return QString();
    }
}

QString CaptionText(int tab, int openFolder)
{
    // Example: kLog with kNormalFolder open gives "通常学習/学習". The removal turns the ranking's
    // two-line name into one line.
    const QString text = tab == kRanking ? Name(tab) : FolderName(openFolder) + u'/' + Name(tab);
    return QString(text).remove(u'\n').remove(u'\r');
}

bool ShowsSetControls(int tab)
{
    // Relies on kSet, kLog and kQuestionLog being the consecutive indices 0 to 2.
    return tab >= kSet && tab <= kQuestionLog;
}

bool ShowsModeControls(int tab)
{
    return tab != kRanking;
}

} // namespace MainDialogTabs
