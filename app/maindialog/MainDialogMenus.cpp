/*
 * Builds one QAction for each entry of the command table, places those actions in the menus by
 * each command's menu index, and mirrors the toolbar entries with separate button actions. The
 * constructor's order matters: BuildMenus and BuildToolBar look up actions in actions_, which
 * BuildActions fills, and at() would throw otherwise. Each action is added to the window, so its
 * shortcuts work even when no menu is open. Every action starts disabled, and the dialog enables
 * actions by id through SetEnabled.
 */
#include "app/maindialog/MainDialogMenus.h"

#include "app/maindialog/MainDialogCommandTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace {

// The keys that run a command from anywhere in the window. F1 and Ctrl+Q, Ctrl+W are the
// dialog's own; the rest carry out the menu's commands.
QList<QKeySequence> KeysOf(int id)
{
    using namespace MainDialogCommand;
    // Ids not listed here get no key. F5 alone opens the ranking tab, while Shift+F5 reopens the
    // database.
    switch (id) {
    case kSearch: return {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F8)};
    case kPrint: return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case kReloadDatabase: return {QKeySequence(Qt::SHIFT | Qt::Key_F5)};
    case kTabSet: return {QKeySequence(Qt::Key_F2)};
    case kTabLog: return {QKeySequence(Qt::Key_F3)};
    case kTabQuestionLog: return {QKeySequence(Qt::Key_F4)};
    case kTabRanking: return {QKeySequence(Qt::Key_F5)};
    case kTabSmartLearning: return {QKeySequence(Qt::Key_F6)};
    case kQuestionList: return {QKeySequence(Qt::Key_F7)};
    case kUsers: return {QKeySequence(Qt::Key_F11)};
    case kOptions: return {QKeySequence(Qt::Key_F12)};
    default: return {};
    }
}

} // namespace

// The window is the parent of this object, of the menu bar and of the toolbar, so all of them are
// deleted with it.
MainDialogMenus::MainDialogMenus(QWidget *window)
    : QObject(window), menuBar_(new QMenuBar(window)), toolBar_(new QToolBar(window))
{
    BuildActions(window);
    BuildMenus();
    BuildToolBar();
}

void MainDialogMenus::BuildActions(QWidget *window)
{
    for (const MainDialogCommandInfo &command : MainDialogCommands()) {
        auto *action = new QAction(command.text, window);
        // The object name is "command" followed by the id; for example, id 12 gives "command12".
        action->setObjectName(QStringLiteral("command%1").arg(command.id));
        action->setData(command.id);
        action->setStatusTip(command.prompt);
        action->setToolTip(MainDialogMenuTextPlain(command));
        action->setShortcuts(KeysOf(command.id));
        action->setShortcutContext(Qt::WindowShortcut);
        // A mode of zero or more makes the action checkable; a negative mode leaves it a plain
        // action.
        action->setCheckable(command.mode >= 0);
        action->setEnabled(false);
        window->addAction(action);
        // The id is captured by value, so each action reports its own command id.
        connect(action, &QAction::triggered, this, [this, id = command.id] { emit CommandTriggered(id); });
        connect(action, &QAction::hovered, this, [this, prompt = command.prompt] { emit PromptChanged(prompt); });
        actions_[command.id] = action;
    }
}

void MainDialogMenus::BuildMenus()
{
    const std::vector<QString> &titles = MainDialogMenuTitles();
    std::vector<QMenu *> menus;
    for (const QString &title : titles) {
        QMenu *menu = menuBar_->addMenu(title);
        // Closing any menu clears the status prompt.
        connect(menu, &QMenu::aboutToHide, this, [this] { emit PromptChanged(QString()); });
        menus.push_back(menu);
    }
    for (const MainDialogCommandInfo &command : MainDialogCommands()) {
        // A negative menu index keeps the command out of every menu, but its action and shortcuts
        // still exist.
        if (command.menu < 0)
            continue;
        // at() throws for a menu index beyond the table's titles.
        QMenu *menu = menus.at(command.menu);
        // No separator goes at the top of an empty menu, even when the first command asks for one.
        if (command.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        QAction *action = actions_.at(command.id);
        // The key is written beside the item as the menu has always shown it; the action's
        // own shortcuts make it work.
        if (!command.keyLabel.isEmpty())
            action->setText(command.text + u'\t' + command.keyLabel);
        menu->addAction(action);
    }
}

void MainDialogMenus::BuildToolBar()
{
    toolBar_->setObjectName(QStringLiteral("toolbar211"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->setMovable(false);
    for (int id : MainDialogToolbarCommands()) {
        // A zero in the toolbar list means a separator and is never a command id.
        if (id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction *action = actions_.at(id);
        // The pointer is dereferenced without a check, so every toolbar id must be in the table,
        // just as actions_.at above requires.
        const MainDialogCommandInfo *command = FindMainDialogCommand(id);
        // A button shows the short text; the menu keeps the long one.
        auto *button = new QAction(MainDialogToolbarText(*command), toolBar_);
        button->setObjectName(QStringLiteral("tool%1").arg(id));
        button->setStatusTip(command->prompt);
        button->setToolTip(MainDialogMenuTextPlain(*command));
        button->setCheckable(action->isCheckable());
        button->setEnabled(false);
        // The button triggers the shared action, so the command id is emitted through that
        // action's signal.
        connect(button, &QAction::triggered, action, &QAction::trigger);
        // Every change to the action copies its enabled and checked state onto the button, so
        // SetEnabled and SetChecked by id reach both.
        connect(action, &QAction::changed, button, [button, action] {
            button->setEnabled(action->isEnabled());
            button->setChecked(action->isChecked());
        });
        toolBar_->addAction(button);
    }
}

QAction *MainDialogMenus::Action(int id) const
{
    const auto found = actions_.find(id);
    // An unknown id gives null, so SetEnabled and SetChecked do nothing for it.
    return found == actions_.end() ? nullptr : found->second;
}

void MainDialogMenus::SetEnabled(int id, bool enabled)
{
    if (QAction *action = Action(id))
        action->setEnabled(enabled);
}

void MainDialogMenus::SetChecked(int id, bool checked)
{
    if (QAction *action = Action(id))
        action->setChecked(checked);
}
