#pragma once

#include <QString>
#include <vector>

class CZelApp;
class CZelDlg;

// The study menu's two last-run commands and the view menu's question list: the questions
// of the latest run again, and the list of those the active tab would study.
class MainDialogStudyCommands
{
public:
    // Both must outlive the commands.
    MainDialogStudyCommands(CZelApp &app, CZelDlg &dialog);

    // The questions of the latest run again: all of them, or those answered wrongly. The
    // run waits while another program holds the database, as the start button's does.
    void RunLastRun(bool mistakenOnly);
    // Nothing while no set is chosen or the set has no questions.
    void OpenQuestionList();

private:
    // False while another program holds the database.
    bool StartLastRun(bool mistakenOnly);
    // False when the set was never studied in this mode or its latest run cannot be read.
    bool ReadLastRun(bool mistakenOnly, std::vector<int> &qids) const;

    CZelApp &app_;
    CZelDlg &dialog_;
};
