#pragma once

#include <QObject>
#include <QString>
#include <map>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

// Builds the main dialog's menu bar and toolbar from the command table: one action per
// command id, shared by the menu and the toolbar, all disabled until the dialog enables
// those it can carry out. A triggered action reports its command id; a highlighted one
// its prompt, and the closing of a menu an empty prompt.
class MainDialogMenus : public QObject
{
    Q_OBJECT

public:
    explicit MainDialogMenus(QWidget *window);

    QMenuBar *MenuBar() const { return menuBar_; }
    QToolBar *ToolBar() const { return toolBar_; }
    // The action of a command id; null for an id that is no command.
    QAction *Action(int id) const;
    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);

signals:
    void CommandTriggered(int id);
    void PromptChanged(const QString &prompt);

private:
    void BuildActions(QWidget *window);
    void BuildMenus();
    void BuildToolBar();

    QMenuBar *menuBar_;
    QToolBar *toolBar_;
    std::map<int, QAction *> actions_;
};
