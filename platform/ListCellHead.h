#pragma once

#include <QStringView>

// A list view lays out the whole text of a cell to draw the part of it on screen: a cell
// holding a value at the value limit would take seconds and hundreds of megabytes at every
// paint. So a cell holds at most kListCellChars characters of its text, the head of it.
inline constexpr qsizetype kListCellChars = 1024;

// The head of text a cell holds: at most kListCellChars UTF-16 units, one fewer where the
// last would be the first half of a character of two.
QStringView ListCellHead(QStringView text);
