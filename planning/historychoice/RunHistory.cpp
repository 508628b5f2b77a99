#include "planning/historychoice/RunHistory.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementInfo.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "planning/loginfo/LogPageTexts.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace {

const QString kNoQuestionsRecorded =
    QStringLiteral("この回は Ver.6 以前に学習した情報のため，どの問題を学習したのか記録されていません");
const QString kNoQuestionsInRun = QStringLiteral("この回に学習した問題はありません");

// Runs the statements in one transaction: all of them or none.
bool ExecuteAllOrNothing(const sqliteplus::StatementPtr &handle, const QStringList &statements)
{
    if (!BeginTransaction(handle))
        return false;
    for (const QString &sql : statements) {
        if (!ExecuteSql(handle, sql)) {
            RollbackTransaction(handle);
            return false;
        }
    }
    return CommitTransaction(handle);
}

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
    return replies == 0 ? 0.0 : double(correct) / replies;
}

// One query for all the runs and their counts: the list and the graph are read at every
// refresh, and reading each run's questions row by row would cost a query per question.
std::vector<RunSummary> RunHistory::QueryRuns(const QString &where, int limit) const
{
    std::vector<RunSummary> runs;
    const QString sql = SqlFormatArgs(
        u"SELECT did, StartTime, EndTime,"
        u" (SELECT ifnull(sum(nc1),0) FROM daily_question_log WHERE daily_question_log.did=daily_log.did),"
        u" (SELECT ifnull(sum(ni1),0) FROM daily_question_log WHERE daily_question_log.did=daily_log.did)"
        u" FROM daily_log WHERE %s ORDER BY EndTime DESC LIMIT %d",
        where, limit);
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(sql);
        while (cursor->Next()) {
            RunSummary run;
            run.did = cursor->GetInt(0);
            run.startTime = cursor->GetInt64(1);
            run.endTime = cursor->GetInt64(2);
            run.correct = cursor->GetInt(3);
            run.wrong = cursor->GetInt(4);
            runs.push_back(run);
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
    }
    return runs;
}

std::vector<RunSummary> RunHistory::ListRuns(int limit) const
{
    const int lid = LogId();
    if (lid < 0)
        return {};
    return QueryRuns(SqlFormatArgs(u"lid=%d", lid), limit);
}

std::optional<RunSummary> RunHistory::ReadRun(int did) const
{
    const int lid = LogId();
    if (lid < 0 || did < 0)
        return std::nullopt;
    std::vector<RunSummary> runs = QueryRuns(SqlFormatArgs(u"lid=%d AND did=%d", lid, did), 1);
    if (runs.empty())
        return std::nullopt;
    return runs.front();
}

SetHistoryTotals RunHistory::ReadTotals() const
{
    SetHistoryTotals totals;
    const int lid = LogId();
    if (lid < 0)
        return totals;
    try {
        sqliteplus::CursorPtr cursor = handle_->Query(SqlFormatArgs(
            u"SELECT ifnull(sum(nc1+nc1pm),0), ifnull(sum(ni1+ni1pm),0) FROM question_log WHERE qid IN "
            u"(SELECT qid FROM section WHERE sid=%d) AND uid=%d AND mid=%d",
            context_.sid, context_.uid, context_.mid));
        if (cursor->Next()) {
            totals.correct = cursor->GetInt(0);
            totals.wrong = cursor->GetInt(1);
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
    }
    zdb3::ElementLog log(handle_, lid);
    totals.runs = log.GetRunCount();
    totals.replySeconds = log.GetTotalReplySec();
    totals.strokes = log.GetTotalStrokes();
    return totals;
}

RatioGraph RunHistory::ReadRatioGraph(int selectedDid) const
{
    std::vector<RunSummary> runs = ListRuns(kMaxListedRuns);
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

bool RunHistory::DeleteRun(int did) const
{
    return ExecuteAllOrNothing(handle_, {SqlFormatArgs(u"DELETE FROM daily_question_log WHERE did=%d", did),
                                         SqlFormatArgs(u"DELETE FROM daily_log WHERE did=%d", did)});
}

bool RunHistory::DeleteAllRuns() const
{
    const int lid = LogId();
    return ExecuteAllOrNothing(
        handle_,
        {SqlFormatArgs(u"DELETE FROM daily_question_log WHERE did in (SELECT did FROM daily_log WHERE lid = %d)", lid),
         SqlFormatArgs(u"DELETE FROM daily_log WHERE lid = %d", lid)});
}
