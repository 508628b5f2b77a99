#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

namespace zdb3 {

// Adds a learner; the new uid, or -1 when the row could not be written. The uid lies above
// every uid the learners' tables hold, so a new learner never inherits the records a
// deleted learner left behind.
int AddUser(const sqliteplus::StatementPtr &handle, const QString &name);

// The log id of a learner's work on one set in one study mode; -1 when never studied.
int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid);

// The uids of all learners, in the table's order, appended to out; false when the table
// cannot be read.
bool GetUserIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out);

} // namespace zdb3
