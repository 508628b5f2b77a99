#pragma once

#include "db/StudyContext.h"
#include "db/sqliteplus/Statement.h"

// What the log page writes for the learner: the deletion of a run, of every run of the set
// in the mode, and the reset of the pass. Each is made inside a transaction the caller holds
// (it waits for another program's lock on a connection of its own), so that a failure
// leaves nothing half deleted; the log is looked up on the same connection.
class LogPageWrites
{
public:
    LogPageWrites(sqliteplus::StatementPtr handle, const StudyContext &context);

    bool DeleteRun(int did) const;
    bool DeleteAllRuns() const;
    // Forgets which questions the pass has asked, without counting the pass as finished.
    bool ResetPass() const;

private:
    int LogId() const;

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
};
