#pragma once

class CZelApp;
class QWidget;

// The main window's printing commands over the current set's questions that have an
// answer, in qid order: the sheet printer and the card tool. Each reads the set before it
// opens, off the window's thread while another program holds the database.
class MainDialogPrinting
{
public:
    static void OpenSheetPrinter(CZelApp &app, QWidget *owner);
    static void OpenCardTool(CZelApp &app, QWidget *owner);
};
