#pragma once

#include <QString>

class CZelApp;
class CZelDlg;

// The study menu's two last-run commands and the view menu's question list: the questions
// of the latest run again, and the list of those the active tab would study.
class MainDialogStudyCommands
{
public:
    // Both must outlive the commands.
    MainDialogStudyCommands(CZelApp &app, CZelDlg &dialog);

    // The questions of the latest run again: all of them, or those answered wrongly.
    void RunLastRun(bool mistakenOnly);
    // Nothing while no set is chosen or the set has no questions.
    void OpenQuestionList();

private:
    CZelApp &app_;
    CZelDlg &dialog_;
};
