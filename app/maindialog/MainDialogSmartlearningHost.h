#pragma once

#include "app/maindialog/SmartLearningSectionCache.h"
#include "planning/smartlearning/CTabpageSmartlearningHost.h"

class CZelApp;
class CZelDlg;
class MainDialogRun;

// The smart-learning page's view of the main dialog: the application's database, learner
// and options, the dialog's status line, splash and start, and the program's speech and
// dictionaries. It stands apart from the dialog because the page asks for options of its
// own under the same name as the log page does.
class MainDialogSmartlearningHost : public CTabpageSmartlearningHost
{
public:
    // All three must outlive the host.
    MainDialogSmartlearningHost(CZelApp &app, CZelDlg &dialog, MainDialogRun &run);

    // Another database file was opened: the learner's list is looked up again there.
    void ForgetLearnerList() { learnerList_.Forget(); }

    sqliteplus::StatementPtr Handle() override;
    QString DatabasePath() const override;
    StudyContext Context() const override;
    int SmartLearningSectionId() override;
    SmartLearningPageOptions Options() const override;
    void StoreGraphRadio(int value) override;
    void StoreGraphRange(int index) override;

    void SetStatusText(const QString &text) override;
    void UpdateGuideText() override;
    void AnnounceProgress(const QString &text) override;
    void StartStudy() override;
    bool ChooseElementToAdd(QWidget *owner, int &elementId) override;

    QuestionContextMenuPort &QuestionMenuPort() override;
    void SpeakQuestion(const zdb3::Question &question) override;
    QString VoiceFolder() const override;

private:
    CZelApp &app_;
    CZelDlg &dialog_;
    MainDialogRun &run_;
    SmartLearningSectionCache learnerList_;
};
