#pragma once

#include "db/sqliteplus/Statement.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementLogIntProperty.h"

#include <vector>

namespace zdb3 {

// The totals of a learner's work on one set in one study mode, reached through its log
// id. Each total is read on first use; each setter writes through at once.
class ElementLog
{
public:
    ElementLog(sqliteplus::StatementPtr handle, int lid);

    int GetLid() const { return lid_; }

    // Start time of the first run under this log id.
    qint64 GetFirstReplyDate();
    int GetRunCount();
    // Whole seconds.
    qint64 GetTotalReplySec();
    int GetTotalStrokes();
    // Completed passes through the set.
    int GetAccomplishCount();

    bool SetFirstReplyDate(qint64 time);
    bool SetRunCount(int count);
    bool SetTotalReplySec(qint64 seconds);
    bool SetTotalStrokes(int strokes);
    bool SetAccomplishCount(int count);

    // The questions already asked in the current pass, each once (appended to out).
    bool GetLoopedQuestions(std::vector<int> &out) const;
    // Their number; 0 when the query fails.
    int GetLoopedCount() const;

    // The runs under this log id, newest first (appended to out).
    bool GetDailyLogIds(std::vector<int> &out) const;
    DailyLog GetDailyLog(int did) const { return DailyLog(handle_, did, lid_); }

private:
    bool WriteThrough(ElementLogIntProperty &property, qint64 value);

    sqliteplus::StatementPtr handle_;
    int lid_;
    ElementLogIntProperty firstReplyDate_{QStringLiteral("FirstReplyDate")};
    ElementLogIntProperty runCount_{QStringLiteral("nRun")};
    ElementLogIntProperty totalReplySec_{QStringLiteral("TotalReplySec")};
    ElementLogIntProperty totalStrokes_{QStringLiteral("TotalStrokes")};
    ElementLogIntProperty accomplishCount_{QStringLiteral("nAccomplish")};
};

// Nothing is read here.
inline ElementLog LoadElementLog(const sqliteplus::StatementPtr &handle, int lid)
{
    return ElementLog(handle, lid);
}

} // namespace zdb3
