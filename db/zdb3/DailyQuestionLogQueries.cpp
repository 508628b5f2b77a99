/*
 * Reads a learner's memory-level records per question. Both public readers share one SELECT that
 * joins question rows to their runs, keeps positive levels from runs under the learner's log ids,
 * and orders by qid and then run end. They differ only in the subquery that picks the qids.
 * PassRecords turns each row into a LevelRecord for the callback, and a false from the callback
 * stops the reading.
 */
#include "db/zdb3/DailyQuestionLogQueries.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/SqliteCursor.h"

namespace zdb3 {

namespace {

// Rows of qid, EndTime, ext1, ext2.
bool PassRecords(const sqliteplus::StatementPtr &handle, const QString &sql, const SqlParams &params,
                 const std::function<bool(const LevelRecord &)> &onRecord)
{
    return ForEachRow(handle, sql, params, [&onRecord](const sqliteplus::SqliteCursor &row) {
        // Columns map in order: qid, EndTime as time, ext1 as level, ext2 as rate.
        return onRecord({row.GetInt(0), row.GetInt64(1), row.GetInt(2), row.GetInt(3)});
    });
}

// The learner's (first parameter) level records of the questions the subquery gives (its
// parameters follow), by question and time.
QString LevelRecordsOfQuestionsIn(const QString &qidSubquery)
{
    // The subquery is placed inside IN (...), after the uid placeholder, so the parameter list
    // must hold uid first and then the subquery's own values.
    return QStringLiteral("SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql, daily_log AS dl "
                          "WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN (SELECT lid FROM log_id "
                          "WHERE uid=?) AND dql.qid IN (%1) ORDER BY dql.qid, dl.EndTime")
        .arg(qidSubquery);
}

} // namespace

bool ReadLevelRecordsOf(const sqliteplus::StatementPtr &handle, int uid, std::span<const int> qids,
                        const std::function<bool(const LevelRecord &)> &onRecord)
{
    // The qids go in as one JSON array text bound to a single placeholder, and json_each expands
    // it into rows. Any number of qids therefore costs one query.
    return PassRecords(handle, LevelRecordsOfQuestionsIn(QStringLiteral("SELECT value FROM json_each(?)")),
                       {uid, JsonArray(qids)}, onRecord);
}

bool ReadLevelRecordsOfSet(const sqliteplus::StatementPtr &handle, int uid, int sid,
                           const std::function<bool(const LevelRecord &)> &onRecord)
{
    // The set's qids come from the section table inside the same query.
    return PassRecords(handle, LevelRecordsOfQuestionsIn(QStringLiteral("SELECT qid FROM section WHERE sid=?")),
                       {uid, sid}, onRecord);
}

} // namespace zdb3
