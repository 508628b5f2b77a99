/*
 * Passes the smart-learning page's requests on to the application, the main dialog and the study
 * run. Statements come from the application's connection. Options are read from and stored in the
 * learner's options. Status text, splash and start go to the dialog, and speech and the question
 * menu go to the run. The learner's list id comes through learnerList_, which queries again only
 * for another learner or after ForgetLearnerList.
 */
#include "app/maindialog/MainDialogSmartlearningHost.h"

#include "app/choosers/CSelectSectionDlg.h"
#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogRun.h"
#include "platform/Trace.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "markup/QuestionSides.h"

MainDialogSmartlearningHost::MainDialogSmartlearningHost(CZelApp &app, CZelDlg &dialog, MainDialogRun &run)
    : app_(app), dialog_(dialog), run_(run)
{
}

sqliteplus::StatementPtr MainDialogSmartlearningHost::Handle()
{
    // A new statement on each call, so each caller holds its own.
    return sqliteplus::NewStatement(app_.Connection());
}

QString MainDialogSmartlearningHost::DatabasePath() const
{
    return app_.Settings()[SystemSetting::DatabasePath].Value();
}

StudyContext MainDialogSmartlearningHost::Context() const
{
    return app_.Context();
}

int MainDialogSmartlearningHost::SmartLearningSectionId()
{
    // Failures from the lookup or from making the list, whether thrown as QString or
    // std::exception, are traced here and not passed on to the page.
    try {
        // The learner is read from the application on each call, so a learner change reaches the
        // cache without any call from outside.
        return learnerList_.Get(Handle(), app_.Context().uid);
    } catch (const QString &failure) {
        TraceErrorPrintf("%s\n", qPrintable(failure));
    } catch (const std::exception &failure) {
        TraceErrorPrintf("%s\n", failure.what());
    }
    // On any caught failure the page gets -1. The cache stores nothing when Get throws, so the
    // next call queries again.
    return -1;
}

SmartLearningPageOptions MainDialogSmartlearningHost::Options() const
{
    const CUserOptions &options = app_.Options();
    // Every field is read again on each call, so options changed since the last call are seen.
    SmartLearningPageOptions page;
    page.defaultQuestionCount = options[UserOption::DefaultQuestionCount].Value();
    page.randomReply = options[UserOption::RandomReply].Value();
    page.randomMistakeReply = options[UserOption::RandomMistakeReply].Value();
    page.addLimit = options[UserOption::SmartlearningAddLimit].Value();
    page.graphRadio = options[UserOption::SmartlearningGraphRadio].Value();
    page.graphRange = options[UserOption::SmartlearningGraphRange].Value();
    return page;
}

void MainDialogSmartlearningHost::StoreGraphRadio(int value)
{
    app_.Options()[UserOption::SmartlearningGraphRadio].Set(value);
}

void MainDialogSmartlearningHost::StoreGraphRange(int index)
{
    app_.Options()[UserOption::SmartlearningGraphRange].Set(index);
}

void MainDialogSmartlearningHost::SetStatusText(const QString &text)
{
    dialog_.SetStatusText(text);
}

void MainDialogSmartlearningHost::UpdateGuideText()
{
    dialog_.UpdateGuideText();
}

void MainDialogSmartlearningHost::AnnounceProgress(const QString &text)
{
    dialog_.Splash(text);
}

void MainDialogSmartlearningHost::StartStudy()
{
    dialog_.OnOkButton();
}

bool MainDialogSmartlearningHost::ChooseElementToAdd(QWidget *owner, int &elementId)
{
    // The path of the set the dialog has open, used to preselect it in the chooser.
    const QString path = dialog_.Current().Path();
    CSelectSectionDlg dialog(Handle(), owner);
    dialog.SetPrompt(QStringLiteral("追加する問題集・フォルダを選択してください"));
    dialog.SetRule(CSelectSectionDlg::kSetsAndFolders);
    // Found by its path in the chooser's tree, which reads nothing that another program's
    // lock could hold up: no id is known here.
    dialog.SetElement(path, -1);
    dialog.SetNotePath(app_.NoteFilePath());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // elementId is written only when the chooser was accepted. On cancel the caller's value is
    // left as it was.
    elementId = dialog.ChosenId();
    return true;
}

QuestionContextMenuPort &MainDialogSmartlearningHost::QuestionMenuPort()
{
    return run_.QuestionMenu();
}

void MainDialogSmartlearningHost::SpeakQuestion(const zdb3::Question &question)
{
    run_.Speech().Speak(&question, QuestionSides::AnswerText(question, -1), true);
}

QString MainDialogSmartlearningHost::VoiceFolder() const
{
    return app_.Settings()[SystemSetting::WavVoiceFolder].Value();
}
