/*
 * Counts and deletes orphaned rows by pairing each OrphanTable with a table name and a WHERE
 * condition, so the count and the delete for a table test the same rows; VacuumDatabase is a
 * separate step.
 */
#include "db/zdb3/OrphanRows.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

namespace {

struct OrphanCondition
{
    const char16_t *table;
    const char16_t *condition;
};

// A question counts as being in a set when either section or section_trash lists its qid.
constexpr const char16_t *kNotInAnySet =
    u"qid NOT IN (SELECT qid FROM section) AND qid NOT IN (SELECT qid FROM section_trash)";

OrphanCondition ConditionOf(OrphanTable table)
{
    switch (table) {
    case OrphanTable::Question: return {u"question", kNotInAnySet};
    case OrphanTable::DailyQuestionLog: return {u"daily_question_log", kNotInAnySet};
    case OrphanTable::LoopedQuestions: return {u"looped_questions", kNotInAnySet};
    case OrphanTable::QuestionLog: return {u"question_log", kNotInAnySet};
    // MemoryRate leaves the switch and reaches the return below, which tests against question
    // instead of the sets.
    case OrphanTable::MemoryRate: break;
    }
    return {u"memory_rate", u"qid NOT IN (SELECT qid FROM question)"};
}

} // namespace

int CountOrphanRows(const sqliteplus::StatementPtr &handle, OrphanTable table)
{
    const OrphanCondition orphans = ConditionOf(table);
    return GetSqlIntNoThrow(handle, u"SELECT count(*) FROM %s WHERE %s", orphans.table, orphans.condition);
}

bool DeleteOrphanRows(const sqliteplus::StatementPtr &handle, OrphanTable table)
{
    const OrphanCondition orphans = ConditionOf(table);
    return ExecuteSqlFormat(handle, u"DELETE FROM %s WHERE %s", orphans.table, orphans.condition);
}

bool VacuumDatabase(const sqliteplus::StatementPtr &handle)
{
    return ExecuteSql(handle, QStringLiteral("VACUUM"));
}

} // namespace zdb3
