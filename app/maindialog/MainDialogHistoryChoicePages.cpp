/*
 * Forwards each HistoryChoicePages call to the main dialog or to one of its pages, and keeps no
 * state beyond the dialog reference.
 */
#include "app/maindialog/MainDialogHistoryChoicePages.h"

#include "app/maindialog/CZelDlg.h"
#include "planning/questionlog/CTabpageQuestionlog.h"
#include "planning/loginfo/CTabpageLoginfo.h"
#include "planning/smartlearning/CTabpageSmartlearning.h"

#include <QMessageBox>

MainDialogHistoryChoicePages::MainDialogHistoryChoicePages(CZelDlg &dialog) : dialog_(dialog) {}

int MainDialogHistoryChoicePages::ActiveTab() const
{
    return dialog_.ActiveTab();
}

bool MainDialogHistoryChoicePages::GetSmartLearningCheckedQuestions(std::vector<int> &out)
{
    // The page's bool result and the vector it fills are passed back unchanged.
    return dialog_.SmartLearningPage()->GetCheckedQuestions(out);
}

bool MainDialogHistoryChoicePages::GetQuestionHistoryCheckedQuestions(std::vector<int> &out)
{
    return dialog_.QuestionLogPage()->GetCheckedQuestions(out);
}

LogPageSettings MainDialogHistoryChoicePages::ReadLogPageSettings()
{
    return dialog_.LogPage()->ReadSettings();
}

void MainDialogHistoryChoicePages::ShowLogPageMessage(const QString &text)
{
    // The box is owned by the log page, so it shows over that page rather than over the whole
    // window.
    QMessageBox::information(dialog_.LogPage(), QStringLiteral("ZEL7"), text);
}
