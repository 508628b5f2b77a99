/*
 * Replays the latest run's questions and opens the question list. RunLastRun hands StartLastRun to
 * the dialog to run once the database is free. StartLastRun reads under a snapshot and only then
 * shows messages or starts the study. ReadLastRun takes the single latest run from the history and
 * loads its daily log for the question ids.
 */
#include "app/maindialog/MainDialogStudyCommands.h"

#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "db/ReadSnapshot.h"
#include "db/zdb3/DailyLog.h"
#include "planning/historychoice/HistoryChoiceCollector.h"
#include "planning/historychoice/RunHistory.h"
#include "planning/loginfo/LogPageTexts.h"

namespace {

const QString kNothingStudiedMessage = QStringLiteral("まだ学習していません。");

} // namespace

MainDialogStudyCommands::MainDialogStudyCommands(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog) {}

void MainDialogStudyCommands::RunLastRun(bool mistakenOnly)
{
    // The lambda returns StartLastRun's result, which is false only when the snapshot could not be
    // taken within kReadPatienceMsec.
    dialog_.RunWhenDatabaseFrees([this, mistakenOnly] { return StartLastRun(mistakenOnly); });
}

bool MainDialogStudyCommands::StartLastRun(bool mistakenOnly)
{
    std::vector<int> qids;
    bool studied = false;
    {
        const ReadSnapshot snapshot(app_.Connection(), kReadPatienceMsec);
        if (!snapshot.Taken())
            return false;
        studied = ReadLastRun(mistakenOnly, qids);
    }
    // No run or an unreadable log gives the nothing-studied message. A run with no ids in
    // mistakenOnly mode means every answer was right. Otherwise the ids are studied in the current
    // set.
    if (!studied)
        dialog_.ShowMessage(kNothingStudiedMessage);
    else if (qids.empty())
        dialog_.ShowMessage(mistakenOnly ? QStringLiteral("前回は全問正解です！") : kNothingStudiedMessage);
    else
        dialog_.RunStudy(dialog_.Current().Path(), qids);
    return true;
}

bool MainDialogStudyCommands::ReadLastRun(bool mistakenOnly, std::vector<int> &qids) const
{
    const RunHistory history(dialog_.Handle(), app_.Context());
    // At most one run is asked for: the latest.
    const std::vector<RunSummary> runs = history.ListRuns(1);
    if (runs.empty())
        return false;
    zdb3::DailyLog log(dialog_.Handle(), runs.front().did, history.LogId());
    if (!log.Load())
        return false;
    if (mistakenOnly)
        log.GetMistakenQuestions(qids);
    else
        log.GetStudiedQuestions(qids);
    return true;
}

void MainDialogStudyCommands::OpenQuestionList()
{
    if (dialog_.Current().Path().isEmpty() || dialog_.Current().IsEmptySet())
        return;
    std::vector<int> qids;
    // DatabaseHeld shows the busy text, and NoneChosen ends silently.
    switch (dialog_.CollectQuestionsForRun(qids)) {
    case RunChoice::Chosen:
        dialog_.ShowQuestionList(qids, dialog_.Current().Path());
        return;
    case RunChoice::DatabaseHeld:
        dialog_.ShowMessage(LogPageTexts::kDatabaseBusy);
        return;
    case RunChoice::NoneChosen:
        return;
    }
}
