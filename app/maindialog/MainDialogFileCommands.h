#pragma once

#include <QString>

class CZelApp;
class CZelDlg;
class MainDialogRun;

// The file menu's commands that the main window carries out itself or opens a window
// for: the editor and the wait for it, the trash box, a set made of the chosen questions,
// the export, the search, the desktop shortcut and the database read again.
class MainDialogFileCommands
{
public:
    // All three must outlive the commands.
    MainDialogFileCommands(CZelApp &app, CZelDlg &dialog, MainDialogRun &run);

    // The editor reads the options and settings from the registry file and may change or
    // delete any set, the current one and the learner's smart-learning list included: the
    // window waits for it, then reads everything again.
    void EditSets();
    void OpenTrashBox();
    void CreateSetFromQuestions();
    void Export();
    void Search();
    // The shortcut of the current set; nothing while it has no questions.
    void CreateShortcutForCurrent();
    // The shortcut of the set the last shortcut command named.
    void CreateShortcut();
    void ReloadDatabase();

private:
    CZelApp &app_;
    CZelDlg &dialog_;
    MainDialogRun &run_;
    QString shortcutTarget_;
};
