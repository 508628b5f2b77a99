#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"
#include "db/zdb3/DailyLogQueries.h"

#include <QString>
#include <optional>
#include <vector>

// One study run of the current set in the current mode, as the log page shows it.
using RunSummary = zdb3::RunSummary;

// The learner's history of the set in this mode as a whole.
struct SetHistoryTotals
{
    // First replies over the set's questions, each with the learner's own correction.
    int correct = 0;
    int wrong = 0;
    int runs = 0;
    qint64 replySeconds = 0;
    int strokes = 0;
};

// One point of the correct-ratio graph; a column without a run has did -1 and ratio 0.
struct RatioGraphPoint
{
    int did = -1;
    qint64 startTime = 0;
    double ratio = 0;
};

// The correct ratios of the latest runs, oldest at the left, latest at the right edge.
struct RatioGraph
{
    std::vector<RatioGraphPoint> points;
    // The column of the selected run; -1 when it is not on the graph.
    int selectedColumn = -1;
};

// The questions a run asked, for the list of that run.
struct RunQuestions
{
    std::vector<int> qids;
    // The list's title when there are questions, else the message that says why not.
    QString title;
    QString message;
};

// The runs of the current set in the current mode: their list, their totals, the graph of
// their ratios and their deletion. The per-question history, the set log, the pass and
// the memory rates are never touched here.
class RunHistory
{
public:
    // The list and the graph show at most this many runs.
    static constexpr int kMaxListedRuns = 30;
    // The graph is never narrower than this many columns.
    static constexpr int kMinGraphColumns = 10;

    // handle is a statement of the application's connection.
    RunHistory(sqliteplus::StatementPtr handle, const StudyContext &context);

    int LogId() const;

    // The latest runs, newest first, at most limit of them; empty without a log.
    std::vector<RunSummary> ListRuns(int limit = kMaxListedRuns) const;
    std::optional<RunSummary> ReadRun(int did) const;
    SetHistoryTotals ReadTotals() const;
    RatioGraph ReadRatioGraph(int selectedDid) const;
    // Nothing when the run cannot be loaded.
    std::optional<RunQuestions> ReadRunQuestions(int did) const;

    // The correct ratio of first replies, 0 without any.
    static double Ratio(int correct, int wrong);

private:
    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};
