#pragma once

#include "db/sqliteplus/Statement.h"

#include <vector>

// The rows of section_trash: questions taken out of a set, waiting in the trash box.
namespace zdb3 {

using sqliteplus::StatementPtr;

struct TrashEntry
{
    int sid = 0;
    int qid = 0;
    qint64 deleteDate = -1; // -1 when the row holds none
};

// Every trash row, set by set in the order each set first came to the trash, each set's
// rows in the order they came. Replaces out; false (traced) when the table cannot be read.
bool ReadTrashEntries(const StatementPtr &handle, std::vector<TrashEntry> &out);

// Appends the questions taken out of the set that wait in the trash box, each once; false
// when the table cannot be read.
bool GetTrashedQuestionIds(const StatementPtr &handle, std::vector<int> &out, int sid);

// Removes the trash rows of the question taken out of the set.
bool DeleteTrashEntry(const StatementPtr &handle, int sid, int qid);

// The number of trash rows of the question taken out of the set at that date; -1 when it
// cannot be read.
int CountTrashEntries(const StatementPtr &handle, int sid, int qid, qint64 deleteDate);

} // namespace zdb3
