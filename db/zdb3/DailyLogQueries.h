#pragma once

#include "db/sqliteplus/Statement.h"

#include <QtGlobal>
#include <optional>
#include <vector>

// The questions the program asks of the study runs (table daily_log, with the counts of
// their questions in daily_question_log).
namespace zdb3 {

// One run with its first replies, right and wrong, summed over the run's questions.
struct RunSummary
{
    int did = -1;
    qint64 startTime = 0;
    qint64 endTime = 0;
    int correct = 0;
    int wrong = 0;
};

// The start and end of a run.
struct RunSpan
{
    qint64 start = 0;
    qint64 end = 0;
};

// The latest limit runs under the log id, newest first, in one query: the log page reads
// them at every refresh. Empty when the query fails.
std::vector<RunSummary> ListRunSummaries(const sqliteplus::StatementPtr &handle, int lid, int limit);

// The run did under the log id; nothing when there is none or the query fails.
std::optional<RunSummary> ReadRunSummary(const sqliteplus::StatementPtr &handle, int lid, int did);

// Appends the learner's runs that gave questions of set sid a memory level, by did; false
// when the query fails.
bool ReadLevelledRunSpans(const sqliteplus::StatementPtr &handle, int uid, int sid, std::vector<RunSpan> &out);

// Deletes the run did (its questions first), inside the caller's transaction, which the
// caller rolls back on false.
bool DeleteRun(const sqliteplus::StatementPtr &handle, int did);

// Deletes every run under the log id (their questions first), inside the caller's
// transaction, which the caller rolls back on false.
bool DeleteRunsOfLog(const sqliteplus::StatementPtr &handle, int lid);

// One past the largest run id; 0 on an empty table, -1 when it cannot be read.
int NextRunId(const sqliteplus::StatementPtr &handle);

// The number of runs stored under the run id; -1 when it cannot be read.
int CountRunsWithId(const sqliteplus::StatementPtr &handle, int did);

// The number of runs stored with the token (DailyLog::Token); -1 when it cannot be read.
int CountRunsWithToken(const sqliteplus::StatementPtr &handle, const QString &token);

} // namespace zdb3
