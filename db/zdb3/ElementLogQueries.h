#pragma once

#include "db/sqliteplus/Statement.h"

// The questions the program asks of the totals of a learner's work on a set (table
// element_log) beyond reading and writing one total.
namespace zdb3 {

// Writes the row of a new log id with every total 0. The caller holds the transaction.
bool InsertEmptyElementLog(const sqliteplus::StatementPtr &handle, int lid);

} // namespace zdb3
