#pragma once

#include "db/sqliteplus/Statement.h"
#include "planning/historychoice/HistoryChoiceOptions.h"
#include "planning/historychoice/LoopPassCounts.h"
#include "db/StudyContext.h"

#include <QColor>
#include <QString>
#include <vector>

// What the log page needs of the main dialog that hosts it: the application's database
// and study context, the dialog's counts of the current set, and the dialog's own actions.
class CTabpageLoginfoHost
{
public:
    virtual ~CTabpageLoginfoHost() = default;

    // A statement of the application's connection.
    virtual sqliteplus::StatementPtr Handle() = 0;
    virtual StudyContext Context() const = 0;
    virtual HistoryChoiceOptions Options() const = 0;
    // The main dialog's counts of the current set in the current mode.
    virtual LoopPassCounts QuestionCounts() const = 0;
    // The current set has no questions.
    virtual bool IsSetEmpty() const = 0;

    // After the page changed the database: the main dialog refreshes every page.
    virtual void RefreshView() = 0;
    // The page's start button: the main dialog starts a run by the page's choice.
    virtual void StartStudy() = 0;
    // The question list window on the questions, with its title.
    virtual void ShowQuestionList(const std::vector<int> &qids, const QString &title) = 0;
    // The colour of a correct ratio (0..1), as every page of the program shows it.
    virtual QColor RateColor(double rate) const = 0;
};
