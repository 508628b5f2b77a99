/*
 * Builds the SQL over question_log for the learner- and mode-scoped queries. Most of them limit
 * rows to a set through a subquery on section by sid. The ratio and sort expressions are built as
 * text by CorrectRatio and OrderExpression and pasted into the statement rather than bound.
 * GetLatestStudyTime and SumLogColumn turn a failure into 0, while ReadLatestStudyTimes lets it
 * reach the caller.
 */
#include "db/zdb3/QuestionLogQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"
#include "db/sqliteplus/SqliteException.h"

namespace zdb3 {

namespace {

// The database divides integers as integers: the factor 1.0 makes the ratio a fraction
// instead of 0 or 1. A question without replies divides by zero and gets no ratio (NULL),
// so no comparison chooses it.
QString CorrectRatio(RatioReplies replies)
{
    // Example: nc1=3, nc1pm=1, ni1=2, ni1pm=0 gives 4*1.0/6, about 0.667.
    if (replies == RatioReplies::First)
        return QStringLiteral("(nc1+nc1pm)*1.0/(nc1+nc1pm+ni1+ni1pm)");
    return QStringLiteral("(nc1+nc1pm+nc2+nc2pm)*1.0/(nc1+nc1pm+ni1+ni1pm+nc2+nc2pm+ni2+ni2pm)");
}

QString OrderExpression(HistoryOrder order, RatioReplies replies)
{
    const bool firstOnly = replies == RatioReplies::First;
    // LastStudyTime breaks out to the fallback below, and so does a value outside the enum, which
    // then sorts by time.
    switch (order) {
    // Each count adds the learner's corrections, over first replies alone or over first and second
    // replies.
    case HistoryOrder::Correct: return firstOnly ? QStringLiteral("nc1+nc1pm") : QStringLiteral("nc1+nc1pm+nc2+nc2pm");
    case HistoryOrder::Wrong: return firstOnly ? QStringLiteral("ni1+ni1pm") : QStringLiteral("ni1+ni1pm+ni2+ni2pm");
    case HistoryOrder::Ratio: return CorrectRatio(replies);
    case HistoryOrder::LastStudyTime: break;
    }
    return QStringLiteral("LastStudyTime");
}

QString Direction(bool ascending)
{
    return ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

// column is one of the program's own count columns, never outside text.
int SumLogColumn(const sqliteplus::StatementPtr &handle, int lid, const QString &column)
{
    // Every exception is caught here, not only SQLite's, and each one yields 0. The column name is
    // spliced in with arg because SQL cannot bind a column name as a parameter. The log_id row
    // supplies the learner, the mode and the set (eid).
    try {
        // A missing log or no answer yet gives a sum of NULL, which reads as 0.
        return GetSqlIntOf(handle,
                           QStringLiteral("SELECT sum(q.%1) FROM question_log q JOIN log_id l "
                                          "ON q.uid=l.uid AND q.mid=l.mid WHERE l.lid=? "
                                          "AND q.qid IN (SELECT qid FROM section WHERE sid=l.eid)")
                               .arg(column),
                           {lid});
    } catch (...) {
        return 0;
    }
}

} // namespace

RatioReplies RatioRepliesOf(int correctRateMode)
{
    // Example: 0 gives First; 1 or -1 gives FirstAndSecond.
    return correctRateMode == 0 ? RatioReplies::First : RatioReplies::FirstAndSecond;
}

bool GetQuestionIdsStudiedSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                int mid, qint64 since)
{
    // The comparison is strictly greater, so a history whose LastStudyTime equals since is not
    // counted.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question_log WHERE qid in (SELECT qid FROM section WHERE sid=%d) "
                         u"AND uid=%d AND mid=%d AND LastStudyTime > %d",
                         sid, uid, mid, since);
}

bool GetQuestionIdsMistakenSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                 int mid, qint64 since)
{
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question_log WHERE qid in (SELECT qid FROM section WHERE sid=%d) "
                         u"AND uid=%d AND mid=%d AND LastMistakeTimeOnFirstReply > %d",
                         sid, uid, mid, since);
}

bool GetQuestionIdsNotStudiedSince(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                   int mid, qint64 since)
{
    // This query starts from section, not question_log, so a question with no history in the mode
    // at all is included as not studied.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM section WHERE sid=%d AND qid not in  (SELECT qid FROM question_log  "
                         u"WHERE qid in (SELECT qid FROM section WHERE sid=%d)  AND uid=%d  AND mid=%d  AND "
                         u"LastStudyTime > %d)",
                         sid, sid, uid, mid, since);
}

bool GetQuestionIdsAtMostRatio(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                               int mid, RatioReplies replies, double fraction)
{
    const QString ratio = CorrectRatio(replies);
    // The same expression filters and sorts ascending. A NULL ratio fails the comparison, so
    // questions without replies drop out. Example: with fraction 0.5, a ratio of 0.4 is kept and
    // 0.667 is not.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question_log WHERE qid IN (SELECT qid FROM section WHERE sid=%d) AND "
                         u"uid=%d AND mid=%d AND %s <= %f ORDER BY %s",
                         sid, uid, mid, ratio, fraction, ratio);
}

bool GetWeakestQuestionIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid, int mid,
                           RatioReplies replies, int limit)
{
    const QString ratio = CorrectRatio(replies);
    // Without IS NOT NULL, the questions without replies would sort first, since SQLite orders
    // NULL before numbers in ascending order, and they would fill the limit.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question_log WHERE qid IN (SELECT qid FROM section WHERE sid=%d) "
                         u"AND uid=%d AND mid=%d AND %s IS NOT NULL ORDER BY %s LIMIT %d",
                         sid, uid, mid, ratio, ratio, limit);
}

bool GetQuestionIdsInHistoryOrder(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int sid, int uid,
                                  int mid, HistoryOrder order, RatioReplies replies, bool descending)
{
    // Direction takes an ascending flag, hence the negation. Rows that tie on the expression come
    // in no fixed order.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM question_log WHERE qid IN (SELECT qid FROM section WHERE sid=%d) "
                         u"AND uid=%d AND mid=%d ORDER BY %s %s",
                         sid, uid, mid, OrderExpression(order, replies), Direction(!descending));
}

bool GetQuestionIdsByLatestStudy(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int uid, int sid,
                                 bool ascending)
{
    // Grouping by qid merges the histories of every mode, so each question appears once, ranked by
    // its latest time in any mode.
    return GetSqlIntList(handle, out,
                         u"SELECT qid, max(LastStudyTime) FROM question_log WHERE uid=%d AND qid IN  (SELECT qid FROM"
                         u" section WHERE sid=%d) GROUP BY qid ORDER BY max(LastStudyTime) %s",
                         uid, sid, Direction(ascending));
}

qint64 GetLatestStudyTime(const sqliteplus::StatementPtr &handle, int qid, int uid)
{
    try {
        sqliteplus::CursorPtr cursor =
            handle->Query(SqlFormatArgs(u"SELECT LastStudyTime FROM question_log WHERE qid=%d AND uid=%d"
                                        u" ORDER BY LastStudyTime DESC LIMIT 1",
                                        qid, uid));
        // Sorting DESC with LIMIT 1 picks the latest time over all modes; no row gives 0.
        return cursor->Next() ? cursor->GetInt64(0) : 0;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return 0;
    }
}

void ReadLatestStudyTimes(const sqliteplus::StatementPtr &handle, int uid, int sid,
                          const std::function<void(int qid, qint64 time)> &found)
{
    // There is no try here, so a failing Query or Next reaches the caller.
    sqliteplus::CursorPtr cursor =
        handle->Query(SqlFormatArgs(u"SELECT qid, max(LastStudyTime) FROM question_log WHERE qid IN (SELECT qid FROM section"
                                    u" WHERE sid=%d) AND uid=%d GROUP BY qid ORDER BY qid",
                                    sid, uid));
    while (cursor->Next()) {
        // A history whose times are all missing has no maximum: no answer time either.
        if (!cursor->IsNull(1))
            found(cursor->GetInt(0), cursor->GetInt64(1));
    }
}

// ifnull turns the NULL sum over a set with no histories into 0, so the row always carries
// numbers.
bool ReadSetReplyTotals(const sqliteplus::StatementPtr &handle, int sid, int uid, int mid, int &correct, int &wrong)
{
    // The sums make one row.
    return ForEachRow(handle,
                      SqlFormatArgs(u"SELECT ifnull(sum(nc1+nc1pm),0), ifnull(sum(ni1+ni1pm),0) FROM question_log "
                                    u"WHERE qid IN (SELECT qid FROM section WHERE sid=%d) AND uid=%d AND mid=%d",
                                    sid, uid, mid),
                      {}, [&](const sqliteplus::SqliteCursor &row) {
                          correct = row.GetInt(0);
                          wrong = row.GetInt(1);
                          return true;
                      });
}

int SumLogCorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    // Only the raw first-reply columns are summed, without the *pm corrections that other totals
    // add.
    return SumLogColumn(handle, lid, QStringLiteral("nc1"));
}

int SumLogIncorrects(const sqliteplus::StatementPtr &handle, int lid)
{
    return SumLogColumn(handle, lid, QStringLiteral("ni1"));
}

bool DeleteQuestionLog(const sqliteplus::StatementPtr &handle, int qid, int uid, int mid)
{
    // All three key parts are matched, so the same question's histories in other modes stay.
    return ExecuteSql(handle, QStringLiteral("DELETE FROM question_log WHERE qid=? AND uid=? AND mid=?"),
                      {qid, uid, mid});
}

} // namespace zdb3
