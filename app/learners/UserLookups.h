#pragma once

#include "db/sqliteplus/Statement.h"

#include <QStringList>

// Learners by name, on a statement handle of the application's connection.

// The names of all learners in the order of the learners' table, as the learner
// choice lists them.
QStringList GetAllUserNames(const sqliteplus::StatementPtr &handle);
