#pragma once

#include <QString>
#include <vector>

class CZelEditorDoc;

// What the grid's row commands do to a document. None touches the database except the
// sort, which saves first and reads the new order.
namespace GridRows {

// A new empty row at position (cut to the row count); its negative id.
int InsertQuestion(CZelEditorDoc &doc, int position);

// Removes the rows (ascending) from the set, never its last row; the number removed.
int DeleteRows(CZelEditorDoc &doc, const std::vector<int> &rows);

enum class SortResult { Sorted, SaveFailed, QueryFailed, GivenUp, Cancelled };
// Saves the edits, then orders the stored rows by the column's field; empty rows go to
// the end, then the one empty row for typing. The document stays modified when anything
// fails. The new order is read as the save writes, on a connection of its own within the
// save's patience (GivenUp when another program held the database through it).
SortResult SortByColumn(CZelEditorDoc &doc, int column);

} // namespace GridRows
