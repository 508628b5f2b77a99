#pragma once

#include "db/sqliteplus/Statement.h"
#include "planning/loginfo/LogPageSettings.h"
#include "db/StudyContext.h"

#include <QString>
#include <vector>

// The review and weak-question scopes of the log page: questions of the current set chosen
// from the learner's history in the current study mode.
class HistoryChoice
{
public:
    // handle is a statement of the application's connection.
    HistoryChoice(sqliteplus::StatementPtr handle, const StudyContext &context);

    // Appends the questions studied, answered wrongly at the first reply, or not studied
    // within the last hours before now; with 0 hours, in or outside the latest run. False
    // when the set was never studied in this mode, no kind is given, or the query fails.
    bool SelectReviewQuestions(std::vector<int> &out, ReviewKind kind, int hours, qint64 now) const;

    // Appends the questions whose correct ratio is at most the threshold (in percent, as
    // typed), the weakest first. A question never answered has no ratio and is never
    // chosen. False when the set was never studied in this mode, the threshold reads as 0,
    // or the query fails.
    bool SelectLowRateQuestions(std::vector<int> &out, const QString &thresholdText, int correctRateMode) const;

    // The threshold as the leading decimal number of the text; 0 when there is none.
    static double ParseThreshold(const QString &thresholdText);

private:
    int LogId() const;
    bool SelectSinceTime(std::vector<int> &out, ReviewKind kind, qint64 since) const;
    bool SelectByLastRun(std::vector<int> &out, ReviewKind kind, int lid) const;

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};
