#pragma once

#include "db/sqliteplus/Statement.h"

// Rows the database cleanup removes: questions in no set and not in the trash box, the
// histories of such questions, and the memory states of questions that no longer exist.
namespace zdb3 {

// The tables the cleanup walks, in the order it walks them: memory states last, as they
// belong to questions the first step may remove.
enum class OrphanTable { Question, DailyQuestionLog, LoopedQuestions, QuestionLog, MemoryRate };

// The number of the table's orphaned rows; -1 when the query fails.
int CountOrphanRows(const sqliteplus::StatementPtr &handle, OrphanTable table);

// Deletes the table's orphaned rows. The caller holds the transaction.
bool DeleteOrphanRows(const sqliteplus::StatementPtr &handle, OrphanTable table);

// Rebuilds the file without its free pages; outside any transaction.
bool VacuumDatabase(const sqliteplus::StatementPtr &handle);

} // namespace zdb3
