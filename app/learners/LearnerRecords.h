#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>

// Renaming and deleting learners, on a statement handle of the application's connection.

// Gives the learner the name; false when the row could not be written.
bool RenameUser(const sqliteplus::StatementPtr &handle, int uid, const QString &name);

// Deletes the learner with its runs, logs, question histories and looped questions, all or
// nothing. The memory rates, the profile row (smart-learning list, option file) stay: no new
// learner is given that uid again. False when anything failed; nothing is deleted then.
bool DeleteUserHistory(const sqliteplus::StatementPtr &handle, int uid);
