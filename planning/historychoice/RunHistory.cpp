/*
 * Reads the learner's run history of one set in one mode through the zdb3 queries. Each reader
 * first finds the log id for the context's learner, set and mode through LogId. When that id is
 * negative, the reader returns an empty or zeroed result, so a set never studied in this mode
 * shows nothing rather than failing. ReadRatioGraph builds on ListRuns, and ReadRunQuestions
 * chooses between a question list with its title and a message.
 */
#include "planning/historychoice/RunHistory.h"

#include "db/zdb3/DailyLog.h"
#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/ElementInfo.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/QuestionLogQueries.h"
#include "planning/loginfo/LogPageTexts.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kNoQuestionsRecorded =
    QStringLiteral("この回は Ver.6 以前に学習した情報のため，どの問題を学習したのか記録されていません");
const QString kNoQuestionsInRun = QStringLiteral("この回に学習した問題はありません");

} // namespace

RunHistory::RunHistory(sqliteplus::StatementPtr handle, const StudyContext &context)
    : handle_(std::move(handle)), context_(context)
{
}

int RunHistory::LogId() const
{
    return zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
}

double RunHistory::Ratio(int correct, int wrong)
{
    const int replies = correct + wrong;
    // Example: 3 correct and 1 wrong give 0.75; no replies at all give 0 rather than a division by
    // zero.
    return replies == 0 ? 0.0 : double(correct) / replies;
}

std::vector<RunSummary> RunHistory::ListRuns(int limit) const
{
    const int lid = LogId();
    if (lid < 0)
        return {};
    return zdb3::ListRunSummaries(handle_, lid, limit);
}

std::optional<RunSummary> RunHistory::ReadRun(int did) const
{
    const int lid = LogId();
    // A did below 0 is what the page passes when no run is chosen, so it is refused before any
    // query.
    if (lid < 0 || did < 0)
        return std::nullopt;
    return zdb3::ReadRunSummary(handle_, lid, did);
}

SetHistoryTotals RunHistory::ReadTotals() const
{
    SetHistoryTotals totals;
    const int lid = LogId();
    if (lid < 0)
        return totals;
    // The correct and wrong totals are read by set, learner and mode from the question log; only
    // the run count, seconds and strokes come from the element log found by lid.
    zdb3::ReadSetReplyTotals(handle_, context_.sid, context_.uid, context_.mid, totals.correct, totals.wrong);
    zdb3::ElementLog log(handle_, lid);
    totals.runs = log.GetRunCount();
    totals.replySeconds = log.GetTotalReplySec();
    totals.strokes = log.GetTotalStrokes();
    return totals;
}

RatioGraph RunHistory::ReadRatioGraph(int selectedDid) const
{
    std::vector<RunSummary> runs = ListRuns(kMaxListedRuns);
    // ListRuns gives newest first; reversing puts the oldest run in the left column and the latest
    // at the right edge.
    std::reverse(runs.begin(), runs.end());
    RatioGraph graph;
    // A short history is drawn against the right edge, the columns before it at 0.
    const size_t emptyColumns = runs.size() < size_t(kMinGraphColumns) ? kMinGraphColumns - runs.size() : 0;
    graph.points.resize(emptyColumns);
    for (const RunSummary &run : runs) {
        if (run.did == selectedDid)
            graph.selectedColumn = int(graph.points.size());
        graph.points.push_back(RatioGraphPoint{run.did, run.startTime, Ratio(run.correct, run.wrong)});
    }
    return graph;
}

std::optional<RunQuestions> RunHistory::ReadRunQuestions(int did) const
{
    const int lid = LogId();
    if (lid < 0 || did < 0)
        return std::nullopt;
    zdb3::DailyLog run(handle_, did, lid);
    if (!run.Load())
        return std::nullopt;
    RunQuestions questions;
    // A false result means the run stored no question list, so the message branch decides what to
    // say instead.
    if (run.GetStudiedQuestions(questions.qids)) {
        const QString setName = zdb3::ElementInfo(handle_, context_.sid).GetName();
        questions.title = LogPageTexts::RunQuestionListTitle(setName, run.StartTime);
    } else {
        // Runs of old versions kept only their counts, under no question.
        const bool hasCounts = run.GetTotalCorrect() != 0 || run.GetTotalIncorrect() != 0;
        questions.message = hasCounts ? kNoQuestionsRecorded : kNoQuestionsInRun;
    }
    return questions;
}

