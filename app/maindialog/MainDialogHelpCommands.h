#pragma once

class CZelDlg;
class QWidget;

// The help menu's commands: the manual, the readme, the maker's site and the about box.
class MainDialogHelpCommands
{
public:
    static void Help();
    static void Readme();
    // Asks first; owner owns the question.
    static void HomePage(QWidget *owner);
    // The about box, then the window's usual title again.
    static void About(CZelDlg &dialog);
};
