#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringList>
#include <optional>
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
// The same, telling a failed query from a name no learner has: false when the query failed;
// else true, with uid empty when there is no such learner.
bool FindUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name, std::optional<int> &uid);

// Appends the names of all learners in the table's order; false when the query fails.
bool GetUserNames(const sqliteplus::StatementPtr &handle, QStringList &out);

// Appends the uids of all learners in the table's order; false when the query fails.
bool GetUserIds(const sqliteplus::StatementPtr &handle, std::vector<int> &out);

// Gives the learner the name; false when the row could not be written.
bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name);

// Deletes the learner's row with its runs, logs, question histories and looped questions in
// one transaction, all or nothing. The memory rates and the profile row stay. False when
// anything failed; nothing is deleted then.
bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid);

// The two below run inside the caller's transaction and find the learner by name in it, so
// that the uid they write is one that was read there; a learner who is not there (or a
// statement that changed no learner's row) makes them false, and the caller rolls back.

// Gives the learner of oldName the new name.
bool RenameUserNamed(const sqliteplus::StatementPtr &handle, const QString &oldName, const QString &newName);
// Deletes the learner of that name with the records DeleteUserHistory deletes.
bool DeleteUserHistoryNamed(const sqliteplus::StatementPtr &handle, const QString &name);

// The log id of a learner's work on one set in one study mode; -1 when never studied.
int GetLogIdFor(const sqliteplus::StatementPtr &handle, int uid, int eid, int mid);

// Whether the log id has its row; false also when the query fails.
bool HasLogId(const sqliteplus::StatementPtr &handle, int lid);

// Writes the row of a new log id.
bool InsertLogId(const sqliteplus::StatementPtr &handle, int lid, int uid, int eid, int mid);

// One past the largest log id; 0 on an empty table, -1 when it cannot be read.
int NextLogId(const sqliteplus::StatementPtr &handle);

} // namespace zdb3
