/*
 * Adapts the application and the main dialog to the log page's host interface. Each method reads
 * or forwards one thing, except Options, which gathers three user options into one
 * HistoryChoiceOptions.
 */
#include "app/maindialog/MainDialogLoginfoHost.h"

#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CUserOptions.h"
#include "study/result/RateToColor.h"

MainDialogLoginfoHost::MainDialogLoginfoHost(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog) {}

sqliteplus::StatementPtr MainDialogLoginfoHost::Handle()
{
    // Each call makes a new statement on the application's connection; none is kept between calls.
    return sqliteplus::NewStatement(app_.Connection());
}

StudyContext MainDialogLoginfoHost::Context() const
{
    return app_.Context();
}

HistoryChoiceOptions MainDialogLoginfoHost::Options() const
{
    const CUserOptions &options = app_.Options();
    HistoryChoiceOptions choice;
    // Only these three fields are set; any other field of HistoryChoiceOptions keeps its default.
    choice.randomReply = options[UserOption::RandomReply].Value();
    choice.correctRateMode = options[UserOption::CorrectrateMode].Value();
    choice.defaultQuestionCount = options[UserOption::DefaultQuestionCount].Value();
    return choice;
}

LoopPassCounts MainDialogLoginfoHost::QuestionCounts() const
{
    // Only the pass counts within the window's counts are handed over.
    return dialog_.Counts().pass;
}

bool MainDialogLoginfoHost::IsSetEmpty() const
{
    return dialog_.Current().IsEmptySet();
}

void MainDialogLoginfoHost::RefreshView()
{
    dialog_.RefreshView();
}

void MainDialogLoginfoHost::StartStudy()
{
    // Starting a study here does the same as pressing the window's OK button.
    dialog_.OnOkButton();
}

void MainDialogLoginfoHost::ShowQuestionList(const std::vector<int> &qids, const QString &title)
{
    dialog_.ShowQuestionList(qids, title);
}

QColor MainDialogLoginfoHost::RateColor(double rate) const
{
    // The red, green and blue channels from RateToColor become an opaque QColor.
    const RgbColor colour = RateToColor(rate);
    return QColor(colour.red, colour.green, colour.blue);
}
