/*
 * Wraps the looped_questions statements for one log id; the insert binds its two values, while the
 * others format the ids into their text.
 */
#include "db/zdb3/LoopedQuestionsQueries.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

bool InsertLoopedQuestion(const sqliteplus::StatementPtr &handle, int lid, int qid)
{
    return ExecuteSql(handle, QStringLiteral("INSERT INTO looped_questions VALUES(?,?)"), {lid, qid});
}

int CountLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid)
{
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM looped_questions WHERE lid=%d", lid);
}

bool DeleteLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid)
{
    return ExecuteSqlFormat(handle, u"DELETE FROM looped_questions WHERE lid=%d", lid);
}

bool GetQuestionIdsNotLooped(const sqliteplus::StatementPtr &handle, std::vector<int> &out, int lid)
{
    // The set is the eid of the log id's row; when there is no such row the subquery is NULL and
    // no question of section matches.
    return GetSqlIntList(handle, out,
                         u"SELECT qid FROM section WHERE sid=(SELECT eid FROM log_id WHERE lid = %d) AND qid "
                         u"NOT IN (SELECT DISTINCT qid FROM looped_questions WHERE lid=%d)",
                         lid, lid);
}

} // namespace zdb3
