#include "app/maindialog/MainDialogStudyCommands.h"

#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "db/zdb3/DailyLog.h"
#include "planning/historychoice/RunHistory.h"

namespace {

const QString kNothingStudiedMessage = QStringLiteral("まだ学習していません。");

} // namespace

MainDialogStudyCommands::MainDialogStudyCommands(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog) {}

void MainDialogStudyCommands::RunLastRun(bool mistakenOnly)
{
    const RunHistory history(dialog_.Handle(), app_.Context());
    const std::vector<RunSummary> runs = history.ListRuns(1);
    std::vector<int> qids;
    if (!runs.empty()) {
        zdb3::DailyLog log(dialog_.Handle(), runs.front().did, history.LogId());
        if (log.Load()) {
            if (mistakenOnly)
                log.GetMistakenQuestions(qids);
            else
                log.GetStudiedQuestions(qids);
            if (qids.empty()) {
                dialog_.ShowMessage(mistakenOnly ? QStringLiteral("前回は全問正解です！") : kNothingStudiedMessage);
                return;
            }
            dialog_.RunStudy(dialog_.Current().Path(), qids);
            return;
        }
    }
    dialog_.ShowMessage(kNothingStudiedMessage);
}

void MainDialogStudyCommands::OpenQuestionList()
{
    if (dialog_.Current().Path().isEmpty() || dialog_.Current().IsEmptySet())
        return;
    std::vector<int> qids;
    if (!dialog_.CollectQuestionsForRun(qids))
        return;
    dialog_.ShowQuestionList(qids, dialog_.Current().Path());
}
