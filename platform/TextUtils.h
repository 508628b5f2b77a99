#pragma once

#include <QString>
#include <QStringList>

// Removes a final LF and, only when one was removed, a CR before it. False for the empty text.
bool StripNewline(QString &text);

// Splits text at commas that stand outside the pairs: pairs holds opening and closing
// characters in turn ("()''"), and a comma between an opening character and its closing
// one does not split. Fields keep their blanks; the last field is the rest of the text,
// possibly empty. False (out emptied) for pairs of odd length or an opening character
// without its closing one.
bool SplitQuotedList(const QString &text, QStringList &out, const QString &pairs);
