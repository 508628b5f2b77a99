/*
 * Adapts the application, the main dialog and the run helper to the question history page's host
 * interface. Most methods read one option or setting, or forward one call to the window. The
 * rate-mode setter writes into the user options, ChooseSection runs a modal set chooser, and
 * speech and the context menu go through the run helper.
 */
#include "app/maindialog/MainDialogQuestionlogHost.h"

#include "app/CZelApp.h"
#include "app/choosers/CSelectSectionDlg.h"
#include "app/maindialog/CZelDlg.h"
#include "app/maindialog/MainDialogRun.h"
#include "markup/QuestionSides.h"
#include "platform/TextCodec.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"

MainDialogQuestionlogHost::MainDialogQuestionlogHost(CZelApp &app, CZelDlg &dialog, MainDialogRun &run)
    : app_(app), dialog_(dialog), run_(run)
{
}

sqliteplus::StatementPtr MainDialogQuestionlogHost::Handle()
{
    return sqliteplus::NewStatement(app_.Connection());
}

StudyContext MainDialogQuestionlogHost::Context() const
{
    return app_.Context();
}

int MainDialogQuestionlogHost::CorrectRateMode() const
{
    // The log page host reads the same option, so a mode stored here is the one that page sees.
    return app_.Options()[UserOption::CorrectrateMode].Value();
}

void MainDialogQuestionlogHost::StoreCorrectRateMode(int mode)
{
    app_.Options()[UserOption::CorrectrateMode].Set(mode);
}

int MainDialogQuestionlogHost::DefaultQuestionCount() const
{
    return app_.Options()[UserOption::DefaultQuestionCount].Value();
}

int MainDialogQuestionlogHost::QuestionCount() const
{
    return dialog_.Counts().Question();
}

void MainDialogQuestionlogHost::SetStatusText(const QString &text)
{
    dialog_.SetStatusText(text);
}

void MainDialogQuestionlogHost::UpdateGuideText()
{
    dialog_.UpdateGuideText();
}

void MainDialogQuestionlogHost::StartStudy()
{
    dialog_.OnQuestionLogStudy();
}

bool MainDialogQuestionlogHost::ChooseSection(QWidget *owner, const QString &prompt, int &sid, QString &path)
{
    // The chooser gets its own new statement. It is limited to sets and opens at the window's
    // current path and the context's sid.
    CSelectSectionDlg dialog(Handle(), owner);
    dialog.SetPrompt(prompt);
    dialog.SetRule(CSelectSectionDlg::kSetsOnly);
    dialog.SetElement(dialog_.Current().Path(), app_.Context().sid);
    dialog.SetNotePath(app_.NoteFilePath());
    // On cancel, sid and path are left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    sid = dialog.ChosenId();
    path = dialog.ChosenPath();
    return true;
}

bool MainDialogQuestionlogHost::IsKnownWord(const QString &word)
{
    QList<PhonemeCodes> pronunciations;
    // The word is encoded to CP932 before the lookup. Any count above zero makes it known, and the
    // pronunciations found are discarded.
    return app_.Pronounce().LookupWord(TextCodec::EncodeCp932(word), pronunciations) > 0;
}

QuestionContextMenuPort &MainDialogQuestionlogHost::QuestionMenuPort()
{
    return run_.QuestionMenu();
}

void MainDialogQuestionlogHost::SpeakQuestion(const zdb3::Question &question)
{
    // Speech() reloads the voice options before the question's answer text is spoken.
    run_.Speech().Speak(&question, QuestionSides::AnswerText(question, -1), true);
}

QString MainDialogQuestionlogHost::VoiceFolder() const
{
    // This is the same voice folder setting that the search and the study runs are given.
    return app_.Settings()[SystemSetting::WavVoiceFolder].Value();
}
