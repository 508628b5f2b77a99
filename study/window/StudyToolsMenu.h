#pragma once

#include <QPoint>
#include <QStringList>

class QMenu;
class QWidget;
class WebDictList;

// The study window's menus of tools. Each opens at a point (screen coordinates), waits for
// the learner's choice and gives its command id, 0 when nothing was chosen.
class StudyToolsMenu
{
public:
    enum Command {
        kEditPrevious = 226,
        kEditCurrent = 228,
        kTrashCurrent = 32901,
        kTrashPrevious = 32903,
        kSaveToBinder = 32905,
        kCopyQuestion = 1000,
        kFirstWebDict = 301, // 301 + the dictionary's index
    };

    // The window's context menu: edit or trash the current or the previous question; the
    // previous question's items are greyed when there is none.
    static int ExecContextMenu(QWidget *parent, const QPoint &at, bool hasPrevious);

    // The previous question's menu: edit it, save it into the binder, its texts (greyed, for
    // reading) and moving it to the trash box.
    static int ExecPreviousQuestionMenu(QWidget *parent, const QPoint &at, const QStringList &questionLines);

    // The enabled web dictionaries of answers, by title.
    static int ExecWebDictMenu(QWidget *parent, const QPoint &at, const WebDictList &dicts);

    // The question control's own menu: copy its question.
    static int ExecCopyMenu(QWidget *parent, const QPoint &at);

private:
    static void AddCommand(QMenu &menu, const QString &text, int command, bool enabled = true);
    static int Exec(QMenu &menu, const QPoint &at);
};
