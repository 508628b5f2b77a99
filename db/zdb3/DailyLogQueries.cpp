/*
 * Answers run-level questions over daily_log and daily_question_log. The summary reader builds one
 * SELECT that sums each run's first-reply counts with correlated subqueries. ListRunSummaries and
 * ReadRunSummary share that reader with different WHERE texts. Deletions remove question rows
 * before run rows, and the id and count lookups go through the shared key and count helpers.
 */
#include "db/zdb3/DailyLogQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/zdb3/KeyedSave.h"

namespace zdb3 {

namespace {

// where is built here from ids, never from outside text.
std::vector<RunSummary> QueryRunSummaries(const sqliteplus::StatementPtr &handle, const QString &where, int limit)
{
    std::vector<RunSummary> runs;
    // Without ifnull, a run with no question rows would sum to NULL, and GetInt throws on NULL.
    // With it, such a run reads as 0 correct and 0 wrong.
    const QString sql = SqlFormatArgs(
        u"SELECT did, StartTime, EndTime,"
        u" (SELECT ifnull(sum(nc1),0) FROM daily_question_log WHERE daily_question_log.did=daily_log.did),"
        u" (SELECT ifnull(sum(ni1),0) FROM daily_question_log WHERE daily_question_log.did=daily_log.did)"
        u" FROM daily_log WHERE %s ORDER BY EndTime DESC LIMIT %d",
        where, limit);
    // The callback returns true every time, so every row is collected, newest EndTime first.
    ForEachRow(handle, sql, {}, [&runs](const sqliteplus::SqliteCursor &row) {
        RunSummary run;
        run.did = row.GetInt(0);
        run.startTime = row.GetInt64(1);
        run.endTime = row.GetInt64(2);
        run.correct = row.GetInt(3);
        run.wrong = row.GetInt(4);
        runs.push_back(run);
        return true;
    });
    return runs;
}

} // namespace

std::vector<RunSummary> ListRunSummaries(const sqliteplus::StatementPtr &handle, int lid, int limit)
{
    // The WHERE text is built only from the integer, for example lid 3 gives "lid=3".
    return QueryRunSummaries(handle, SqlFormatArgs(u"lid=%d", lid), limit);
}

std::optional<RunSummary> ReadRunSummary(const sqliteplus::StatementPtr &handle, int lid, int did)
{
    // For lid 3 and did 17 the filter is "lid=3 AND did=17" with limit 1, so at most one run comes
    // back.
    std::vector<RunSummary> runs = QueryRunSummaries(handle, SqlFormatArgs(u"lid=%d AND did=%d", lid, did), 1);
    if (runs.empty())
        return std::nullopt;
    return runs.front();
}

bool ReadLevelledRunSpans(const sqliteplus::StatementPtr &handle, int uid, int sid, std::vector<RunSpan> &out)
{
    // ext1!='' AND ext1>0 keeps question rows whose memory level is set and positive. Because the
    // runs are filtered through IN, a run appears once however many of its questions match.
    return ForEachRow(handle,
                      SqlFormatArgs(u"SELECT StartTime, EndTime FROM daily_log WHERE did IN (SELECT did FROM "
                                    u"daily_question_log WHERE ext1!='' AND ext1>0 AND qid IN (SELECT qid FROM section "
                                    u"WHERE sid=%d)) AND lid IN (SELECT lid FROM log_id WHERE uid=%d) ORDER BY did",
                                    sid, uid),
                      {}, [&out](const sqliteplus::SqliteCursor &row) {
                          out.push_back({row.GetInt64(0), row.GetInt64(1)});
                          return true;
                      });
}

bool DeleteRun(const sqliteplus::StatementPtr &handle, int did)
{
    // Question rows go first, and && stops before the run row is deleted if that first delete
    // fails.
    return ExecuteSql(handle, QStringLiteral("DELETE FROM daily_question_log WHERE did=?"), {did})
        && ExecuteSql(handle, QStringLiteral("DELETE FROM daily_log WHERE did=?"), {did});
}

bool DeleteRunsOfLog(const sqliteplus::StatementPtr &handle, int lid)
{
    // The subquery finds question rows through their daily_log rows. Deleting the runs first would
    // leave those question rows unmatched and undeleted.
    return ExecuteSql(handle,
                      QStringLiteral("DELETE FROM daily_question_log WHERE did IN (SELECT did FROM daily_log WHERE lid=?)"),
                      {lid})
        && ExecuteSql(handle, QStringLiteral("DELETE FROM daily_log WHERE lid=?"), {lid});
}

int NextRunId(const sqliteplus::StatementPtr &handle)
{
    return NextKey(handle, QStringLiteral("daily_log"), QStringLiteral("did"));
}

int CountRunsWithId(const sqliteplus::StatementPtr &handle, int did)
{
    // did is bound as a parameter, not formatted into the text.
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM daily_log WHERE did = ?"), {did});
}

int CountRunsWithToken(const sqliteplus::StatementPtr &handle, const QString &token)
{
    // The token is compared with ext1, the run row's spare text column.
    return GetSqlIntNoThrowOf(handle, QStringLiteral("SELECT count(*) FROM daily_log WHERE ext1 = ?"), {token});
}

} // namespace zdb3
