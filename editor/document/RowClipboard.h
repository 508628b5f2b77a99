#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class CZelEditorDoc;
namespace zdb3 { class Question; }

// Rows copied as text: each question one line of the question-set file's 38 fields
// followed by its five pronunciations, fields with separators, quotes or line breaks
// quoted, lines ended by CR LF. Pasting reads the same lines back, so copy then paste
// keeps every item.
namespace RowClipboard {

QString CopyRowsText(const CZelEditorDoc &doc, const std::vector<int> &rows);

// The lines of a copied text; line breaks inside quoted fields stay in their line.
QStringList SplitRows(const QString &text);

// Applies one line to the question; false (nothing applied) for a line of fewer than two
// fields.
bool ParsePastedRow(const QString &line, zdb3::Question &question);

// Inserts a row in front of position for every non-empty line, in order; the number of
// rows inserted. A text that is no row (IsPastableText) inserts none.
int PasteRowsText(CZelEditorDoc &doc, int position, const QString &text);

// True when the text's first line reads as a row.
bool IsPastableText(const QString &text);

// The number (from 1) of the first line holding a value longer than a question may keep
// (zdb3::kMaxValueBytes); 0 when every value fits. Pasting such a text would make a row that
// neither the save nor an export and import could keep.
int FirstLinePastTheValueLimit(const QString &text);

} // namespace RowClipboard
