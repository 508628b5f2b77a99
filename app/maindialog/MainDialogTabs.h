#pragma once

#include <QString>

// The main dialog's five tab pages by index, with the names the section bar, the caption
// bar and the status bar show for them.
namespace MainDialogTabs {

constexpr int kCount = 5;
constexpr int kSet = 0;
constexpr int kLog = 1;
constexpr int kQuestionLog = 2;
constexpr int kRanking = 3;
constexpr int kSmartLearning = 4;

// The section bar's folders.
constexpr int kSmartFolder = 0;  // "スマート学習"
constexpr int kNormalFolder = 1; // "通常学習"

// "問題集の情報", "学習", "問題毎の履歴", "インターネット\nランキング", "スマート学習".
QString Name(int tab);
// The tab a section-bar or view command switches to; -1 for another command.
int TabOfCommand(int command);
// The command that switches to the tab.
int CommandOfTab(int tab);
// The tab a function key switches to (F2 to F6); -1 for another key.
int TabOfFunctionKey(int number);
QString FolderName(int folder);
// The folder the section bar opens for the tab; -1 when it stays as it is (ranking).
int FolderOfTab(int tab);
// What the status bar suggests on the tab. hasRankingId: the learner takes part in the
// internet ranking.
QString GuideText(int tab, bool hasRankingId);
// The caption bar's text: the tab name for the ranking, else the open folder's name and
// the tab name; never with a line break.
QString CaptionText(int tab, int openFolder);
// The set controls show on tabs 0 to 2, the mode controls on every tab but the ranking.
bool ShowsSetControls(int tab);
bool ShowsModeControls(int tab);

} // namespace MainDialogTabs
