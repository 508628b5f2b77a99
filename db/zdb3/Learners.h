#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <vector>

// The learners (table user_info) and their log ids (table log_id): a log id stands for one
// learner's work on one set in one study mode.
namespace zdb3 {

// Adds a learner; the new uid, or -1 when the row could not be written. The uid lies above
// every uid the learners' tables hold, so a new learner never inherits the records a
// deleted learner left behind.
int AddUser(const sqliteplus::StatementPtr &handle, const QString &name);

// The learner's name; empty when there is no such learner.
QString GetUserName(const sqliteplus::StatementPtr &handle, int uid);

// The uid of the learner of that name (compared exactly); -1 when there is none or the
// query fails.
int GetUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name);

// Appends the uids of all learners in the table's order; false when the query fails.
bool GetUserIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out);

// Gives the learner the name; false when the row could not be written.
bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name);

// Deletes the learner's row with its runs, logs, question histories and looped questions in
// one transaction, all or nothing. The memory rates and the profile row stay. False when
// anything failed; nothing is deleted then.
bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid);

// The log id of a learner's work on one set in one study mode; -1 when never studied.
int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid);

// Whether the log id has its row; false also when the query fails.
bool HasLogId(const sqliteplus::StatementPtr &handle, int lid);

// Writes the row of a new log id.
bool InsertLogId(const sqliteplus::StatementPtr &handle, int lid, int uid, int eid, int mid);

// One past the largest log id; 0 on an empty table, -1 when it cannot be read.
int NextLogId(const sqliteplus::StatementPtr &handle);

} // namespace zdb3
