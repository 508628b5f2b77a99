#pragma once

#include "db/LockPatience.h"
#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class CTabpageSmartlearningHost;
class QPoint;
class QTableView;
class QWidget;
class SmartLearningListModel;
class SmartLearningPageList;

// The smart-learning list's own commands on its selected rows: speaking, searching and
// editing a question, taking questions off the list and setting their level by hand, and
// the context menu that offers them with the web dictionaries. The page keeps the list and
// its counts; these commands tell it what they changed.
class SmartLearningListCommands
{
public:
    // What the page does around the commands.
    struct PageSteps
    {
        // Before a write: the list follows the host's current learner.
        std::function<void()> useLearner;
        std::function<qint64()> now;
        // Questions left the list: its counts again.
        std::function<void()> removed;
        // Levels were set: the counts again and a level calculation.
        std::function<void()> levelsSet;
    };

    // All must outlive the commands; owner owns their dialogs and messages.
    SmartLearningListCommands(CTabpageSmartlearningHost &host, SmartLearningPageList &list,
                              SmartLearningListModel &model, QTableView &view, QWidget *owner, PageSteps steps);

    // A command of the context menu (CTabpageSmartlearning's command ids).
    void Run(int command);
    // The menu at pos in the view's viewport; a right click outside the selection selects
    // the clicked row first.
    void ShowContextMenu(const QPoint &pos);
    // The question editor on the first selected row (also its double click).
    void EditSelected();

    // The selected rows' question ids in row order; the first is the one acted on.
    std::vector<int> SelectedQids() const;

    // How long a removal or a change of level waits in all while another program holds
    // the database.
    void SetWritePatience(int msec) { writePatienceMsec_ = msec; }

private:
    void SpeakSelected();
    void SearchSelected();
    // Takes questions off the list (into the trash box) after the learner's yes.
    void RemoveSelected();
    void SetSelectedLevel(int level);
    // Runs the write on a connection of its own while the window goes on painting, waiting
    // for another program's lock behind a note that lets the learner give up; true once it
    // is done, else says why.
    bool Write(const std::function<bool(const sqliteplus::StatementPtr &)> &write);
    void ShowMessage(const QString &text);

    CTabpageSmartlearningHost &host_;
    SmartLearningPageList &list_;
    SmartLearningListModel &model_;
    QTableView &view_;
    QWidget *owner_;
    PageSteps steps_;
    int writePatienceMsec_ = kWritePatienceMsec;
};
