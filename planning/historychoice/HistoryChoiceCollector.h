#pragma once

#include "db/sqliteplus/Statement.h"
#include "planning/historychoice/HistoryChoiceOptions.h"
#include "db/StudyContext.h"

#include <vector>

class HistoryChoicePages;
class RandomSource;
class RunMessageSink;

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

    // Fills out (the caller's list) for the active page; now is the moment the review
    // scope's time window ends. True when the list is not empty at the end. Without a
    // main dialog (pages null) nothing is chosen.
    bool CollectQuestionsForRun(HistoryChoicePages *pages, std::vector<int> &out, qint64 now);

private:
    bool CollectFromLogPage(HistoryChoicePages &pages, std::vector<int> &out, qint64 now);
    bool CollectInOrder(HistoryChoicePages &pages, int questionCount, std::vector<int> &out);
    void ShuffleWhenAsked(std::vector<int> &out);

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    HistoryChoiceOptions options_;
    RunMessageSink &errors_;
    RandomSource &shuffle_;
};
