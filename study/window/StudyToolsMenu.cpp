/*
 * Builds each of the study window's tool menus on the stack and tags every item with its command
 * id in the action's data. Every menu runs modally through the shared Exec, which turns the chosen
 * action back into that id, or 0.
 */
#include "study/window/StudyToolsMenu.h"

#include "tools/QuestionContextMenu.h"
#include "tools/WebDictList.h"

#include <QMenu>

namespace {

// "&" in a text of the question is a literal ampersand, not a mnemonic.
QString MenuText(const QString &text)
{
    // Each ampersand is doubled, so "R&D" becomes "R&&D" and is drawn as R&D.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void StudyToolsMenu::AddCommand(QMenu &menu, const QString &text, int command, bool enabled)
{
    // The command id rides in the action's data, and Exec reads it back with toInt.
    QAction *action = menu.addAction(text);
    action->setData(command);
    action->setEnabled(enabled);
}

int StudyToolsMenu::Exec(QMenu &menu, const QPoint &at)
{
    // An item may be triggered without the pointer (keyboard, accessibility); the menu
    // reports those through its signal only.
    QAction *triggered = nullptr;
    // The lambda captures the local by reference, which holds because the connection dies with the
    // menu before Exec returns.
    QObject::connect(&menu, &QMenu::triggered, &menu, [&triggered](QAction *action) { triggered = action; });
    QAction *chosen = menu.exec(at);
    if (!chosen)
        chosen = triggered;
    // No action at all, or an action whose data is 0, gives 0, the same as nothing chosen.
    return chosen ? chosen->data().toInt() : 0;
}

int StudyToolsMenu::ExecContextMenu(QWidget *parent, const QPoint &at, bool hasPrevious)
{
    QMenu menu(parent);
    AddCommand(menu, QStringLiteral("現在表示している問題を編集...(&C)"), kEditCurrent);
    AddCommand(menu, QStringLiteral("現在表示している問題をゴミ箱に移動...(&D)"), kTrashCurrent);
    AddCommand(menu, QStringLiteral("直前に回答した問題を編集...(&B)"), kEditPrevious, hasPrevious);
    AddCommand(menu, QStringLiteral("直前に回答した問題をゴミ箱に移動...(&E)"), kTrashPrevious, hasPrevious);
    return Exec(menu, at);
}

int StudyToolsMenu::ExecPreviousQuestionMenu(QWidget *parent, const QPoint &at, const QStringList &questionLines)
{
    QMenu menu(parent);
    AddCommand(menu, QStringLiteral("編集する...(&E)"), kEditPrevious);
    AddCommand(menu, QStringLiteral("データベースに追加する...(&A)"), kSaveToBinder);
    for (const QString &line : questionLines)
        AddCommand(menu, MenuText(line), 0, false);
    AddCommand(menu, QStringLiteral("ゴミ箱に移動する(&D)"), kTrashPrevious);
    return Exec(menu, at);
}

int StudyToolsMenu::ExecWebDictMenu(QWidget *parent, const QPoint &at, const WebDictList &dicts)
{
    QMenu menu(parent);
    // The items come from the web dictionary list for an empty word. When the list gives no items,
    // no menu opens and the result is 0.
    for (const QuestionMenuWebItem &item : QuestionContextMenu::ItemsForWord(dicts, QString()))
        AddCommand(menu, MenuText(item.label), item.command);
    if (menu.isEmpty())
        return 0;
    return Exec(menu, at);
}

int StudyToolsMenu::ExecCopyMenu(QWidget *parent, const QPoint &at)
{
    QMenu menu(parent);
    AddCommand(menu, QStringLiteral("コピー(&C)"), kCopyQuestion);
    return Exec(menu, at);
}
