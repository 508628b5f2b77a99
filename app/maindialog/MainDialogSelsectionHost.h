#pragma once

#include "planning/selsection/CTabpageSelsectionHost.h"

class CZelApp;
class CZelDlg;

// The set-information page's view of the program: the application's database, current set
// and note file, and the main dialog's count of the set's questions.
class MainDialogSelsectionHost : public CTabpageSelsectionHost
{
public:
    // Both must outlive the host.
    MainDialogSelsectionHost(CZelApp &app, CZelDlg &dialog);

    sqliteplus::StatementPtr Handle() override;
    StudyContext Context() const override;
    int QuestionCount() const override;
    QString NoteFilePath() const override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
};
