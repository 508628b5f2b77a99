#include "planning/loginfo/LogPageWrites.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"

LogPageWrites::LogPageWrites(sqliteplus::StatementPtr handle, const StudyContext &context)
    : handle_(std::move(handle)), context_(context)
{
}

bool LogPageWrites::DeleteRun(int did) const
{
    return ExecuteSql(handle_, QStringLiteral("DELETE FROM daily_question_log WHERE did=?"), {did})
        && ExecuteSql(handle_, QStringLiteral("DELETE FROM daily_log WHERE did=?"), {did});
}

bool LogPageWrites::DeleteAllRuns() const
{
    const int lid = LogId();
    return ExecuteSql(handle_,
                      QStringLiteral("DELETE FROM daily_question_log WHERE did IN (SELECT did FROM daily_log WHERE lid=?)"),
                      {lid})
        && ExecuteSql(handle_, QStringLiteral("DELETE FROM daily_log WHERE lid=?"), {lid});
}

bool LogPageWrites::ResetPass() const
{
    return zdb3::DeleteLoopedQuestions(handle_, LogId());
}

int LogPageWrites::LogId() const
{
    return zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
}
