#pragma once

#include "planning/questionlog/CTabpageQuestionlogHost.h"

class CZelApp;
class CZelDlg;
class MainDialogRun;

// The question history page's view of the program: the application's database, learner
// and options, the main dialog's counts, status line and runs, the set chooser, and the
// program's speech, dictionaries and pronouncing dictionary.
class MainDialogQuestionlogHost : public CTabpageQuestionlogHost
{
public:
    // All three must outlive the host.
    MainDialogQuestionlogHost(CZelApp &app, CZelDlg &dialog, MainDialogRun &run);

    sqliteplus::StatementPtr Handle() override;
    StudyContext Context() const override;
    int CorrectRateMode() const override;
    void StoreCorrectRateMode(int mode) override;
    int DefaultQuestionCount() const override;
    int QuestionCount() const override;
    void SetStatusText(const QString &text) override;
    void UpdateGuideText() override;
    void StartStudy() override;
    bool ChooseSection(QWidget *owner, const QString &prompt, int &sid, QString &path) override;
    bool IsKnownWord(const QString &word) override;
    QuestionContextMenuPort &QuestionMenuPort() override;
    void SpeakQuestion(const zdb3::Question &question) override;
    QString VoiceFolder() const override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
    MainDialogRun &run_;
};
