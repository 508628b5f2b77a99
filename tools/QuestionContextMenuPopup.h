#pragma once

#include "tools/QuestionContextMenu.h"

#include <QMenu>
#include <optional>
#include <vector>

// The shared question menu as a window: "発音(&S)", "検索(&F)...", "編集(&E)...", the
// submenu "Web辞書で検索(&W)" and "発音停止(&P)". Each action carries its command id
// (QAction::data); each web dictionary action also its own look-up.
class QuestionContextMenuPopup
{
public:
    // What the learner chose: a command, and for a web dictionary item its look-up.
    struct Choice
    {
        int command = 0;
        std::optional<WebDictLookup> lookup;
    };

    explicit QuestionContextMenuPopup(QWidget *parent);

    QMenu &Menu() { return menu_; }
    QMenu &WebDictMenu() { return *webDictMenu_; }
    QAction *Action(int command) const;

    void SetWebDictItems(const std::vector<QuestionMenuWebItem> &items);

    // Opens the menu at the point (screen coordinates) and waits for the choice; nothing
    // chosen gives command 0.
    Choice Exec(const QPoint &globalPos);

    // The dictionaries alone, as a menu of their own (the search's button).
    static Choice ExecWebDictMenu(QWidget *parent, const std::vector<QuestionMenuWebItem> &items,
                                  const QPoint &globalPos);

    // For pages whose menus hold more than the shared commands: the dictionaries' items
    // added to a menu of theirs, and that menu opened for a choice read as above.
    static void AddWebDictItems(QMenu &menu, const std::vector<QuestionMenuWebItem> &items);
    static Choice ExecMenu(QMenu &menu, const QPoint &globalPos);

private:
    static Choice ChoiceOf(const QAction *action);

    QMenu menu_;
    QMenu *webDictMenu_ = nullptr;
};
