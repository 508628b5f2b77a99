#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QStringList>

// Learners by name and uid, on a statement handle of the application's connection.

// The learner's name; empty when there is no such learner.
QString GetUserName(const sqliteplus::StatementPtr &handle, int uid);

// The uid of the learner of that name (compared exactly); -1 when there is none or the
// query fails.
int GetUserIdByName(const sqliteplus::StatementPtr &handle, const QString &name);

// The names of all learners in the order of the learners' table, as the learner
// choice lists them.
QStringList GetAllUserNames(const sqliteplus::StatementPtr &handle);
