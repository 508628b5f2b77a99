#pragma once

#include "db/StudyContext.h"
#include "db/TransactionRunner.h"
#include "db/sqliteplus/Statement.h"
#include "planning/historychoice/HistoryChoiceOptions.h"
#include "planning/loginfo/LogPageSettings.h"

#include <QString>
#include <vector>

class HistoryChoicePages;
class RandomSource;
class RunMessageSink;

// How the choice of a run's questions came out.
enum class RunChoice
{
    // The caller's list holds the run's questions.
    Chosen,
    // Nothing to run; where there was a reason, the learner was told it.
    NoneChosen,
    // Another program held the database: nothing was chosen, written or shown, and the
    // same choice may simply be made again.
    DatabaseHeld,
};

// Builds the list of questions the next run asks from the main dialog's active tab page:
// the checked questions of the smart-learning or question history page, or the log page's
// choice by history. Questions whose texts are all empty never reach the list.
class HistoryChoiceCollector
{
public:
    // handle is a statement of the application's connection, errors its error window and
    // shuffle the program's generator. All must outlive the collector.
    HistoryChoiceCollector(sqliteplus::StatementPtr handle, const StudyContext &context,
                           const HistoryChoiceOptions &options, RunMessageSink &errors, RandomSource &shuffle);

    // Appends to out (the caller's list) for the active page; now is the moment the review
    // scope's time window ends. The database is read under one read lock and the pass the
    // choice finishes is ended after it, each waiting patienceMsec at most for another
    // program's lock, so that the window that asks keeps answering. Chosen when the list is
    // not empty at the end. Without a main dialog (pages null) nothing is chosen.
    RunChoice CollectQuestionsForRun(HistoryChoicePages *pages, std::vector<int> &out, qint64 now, int patienceMsec);

private:
    // What a choice made under the read lock leaves to do once the lock is given back.
    struct AfterRead
    {
        QString error;
        QString logPageMessage;
        int passToEnd = -1;
    };

    AfterRead ChooseFromLogPage(const LogPageSettings &settings, std::vector<int> &out, qint64 now);
    AfterRead ChooseInOrder(int questionCount, std::vector<int> &out);
    RunChoice Finish(const AfterRead &after, HistoryChoicePages &pages, int patienceMsec);
    TransactionOutcome EndPassWithin(int lid, int patienceMsec);
    void ShuffleWhenAsked(std::vector<int> &out);

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    HistoryChoiceOptions options_;
    RunMessageSink &errors_;
    RandomSource &shuffle_;
};
