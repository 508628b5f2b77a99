/*
 * Forwards the log page's three deletions to the zdb3 queries on the handle given at construction.
 * The run set and the pass are found through the log id of the context's learner, set and mode,
 * which is looked up again on each call.
 */
#include "planning/loginfo/LogPageWrites.h"

#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"

LogPageWrites::LogPageWrites(sqliteplus::StatementPtr handle, const StudyContext &context)
    : handle_(std::move(handle)), context_(context)
{
}

bool LogPageWrites::DeleteRun(int did) const
{
    return zdb3::DeleteRun(handle_, did);
}

bool LogPageWrites::DeleteAllRuns() const
{
    return zdb3::DeleteRunsOfLog(handle_, LogId());
}

bool LogPageWrites::ResetPass() const
{
    return zdb3::DeleteLoopedQuestions(handle_, LogId());
}

int LogPageWrites::LogId() const
{
    return zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
}
