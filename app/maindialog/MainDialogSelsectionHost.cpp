/*
 * Adapts the application and the main dialog to the section host interface: a new statement for
 * each Handle call, the study context, the window's question count and the note file path.
 */
#include "app/maindialog/MainDialogSelsectionHost.h"

#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"

MainDialogSelsectionHost::MainDialogSelsectionHost(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog) {}

sqliteplus::StatementPtr MainDialogSelsectionHost::Handle()
{
    return sqliteplus::NewStatement(app_.Connection());
}

StudyContext MainDialogSelsectionHost::Context() const
{
    return app_.Context();
}

int MainDialogSelsectionHost::QuestionCount() const
{
    return dialog_.Counts().Question();
}

QString MainDialogSelsectionHost::NoteFilePath() const
{
    return app_.NoteFilePath();
}
