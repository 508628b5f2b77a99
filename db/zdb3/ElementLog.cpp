/*
 * Serves the five totals of one element_log row through ElementLogIntProperty members, one per
 * column, which all share the statement handle and the lid. Getters go through each property's
 * GetInt with that handle and lid. Setters change the property and save it at once through
 * WriteThrough. Two list queries give the looped questions and the daily runs recorded under the
 * same lid.
 */
#include "db/zdb3/ElementLog.h"

#include "db/SqlRoutines.h"

namespace zdb3 {

ElementLog::ElementLog(sqliteplus::StatementPtr handle, int lid) : handle_(std::move(handle)), lid_(lid) {}

qint64 ElementLog::GetFirstReplyDate() { return firstReplyDate_.GetInt(handle_, lid_); }
// The int getters narrow the 64-bit value the property holds.
int ElementLog::GetRunCount() { return int(runCount_.GetInt(handle_, lid_)); }
qint64 ElementLog::GetTotalReplySec() { return totalReplySec_.GetInt(handle_, lid_); }
int ElementLog::GetTotalStrokes() { return int(totalStrokes_.GetInt(handle_, lid_)); }
int ElementLog::GetAccomplishCount() { return int(accomplishCount_.GetInt(handle_, lid_)); }

bool ElementLog::SetFirstReplyDate(qint64 time) { return WriteThrough(firstReplyDate_, time); }
bool ElementLog::SetRunCount(int count) { return WriteThrough(runCount_, count); }
bool ElementLog::SetTotalReplySec(qint64 seconds) { return WriteThrough(totalReplySec_, seconds); }
bool ElementLog::SetTotalStrokes(int strokes) { return WriteThrough(totalStrokes_, strokes); }
bool ElementLog::SetAccomplishCount(int count) { return WriteThrough(accomplishCount_, count); }

// The value is set on the property before Save, which writes the property's value for this lid.
// The result is Save's alone.
bool ElementLog::WriteThrough(ElementLogIntProperty &property, qint64 value)
{
    property.SetInt(value);
    return property.Save(handle_, lid_);
}

bool ElementLog::GetLoopedQuestions(std::vector<int> &out) const
{
    return GetSqlIntList(handle_, out, u"SELECT DISTINCT qid FROM looped_questions WHERE lid=%d", lid_);
}

int ElementLog::GetLoopedCount() const
{
    // A failed query and an empty list both give 0, so the count cannot tell them apart.
    std::vector<int> qids;
    if (!GetLoopedQuestions(qids))
        return 0;
    return int(qids.size());
}

bool ElementLog::GetDailyLogIds(std::vector<int> &out) const
{
    // Descending EndTime puts the run that ended last first.
    return GetSqlIntList(handle_, out, u"SELECT did FROM daily_log WHERE lid=%d ORDER BY EndTime DESC", lid_);
}

} // namespace zdb3
