#pragma once

class CSoundPlayer;
class CZelApp;
class CZelDlg;

// The tools menu's commands: the options, the learners and the database clean-up, each
// followed by what the main window shows again.
class MainDialogToolCommands
{
public:
    // All three must outlive the commands; the options dialog plays its samples on sounds.
    MainDialogToolCommands(CZelApp &app, CZelDlg &dialog, CSoundPlayer &sounds);

    // The options dialog, then the window and the agent as the options now say.
    void Options();
    void Users();
    void Defrag();

private:
    CZelApp &app_;
    CZelDlg &dialog_;
    CSoundPlayer &sounds_;
};
