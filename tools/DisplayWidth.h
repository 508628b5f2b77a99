#pragma once

#include <QString>

// The columns a text takes in the fixed-pitch font of the question listing, counted as the
// Japanese Windows code page sizes it: 1 for an ASCII character and for a half-width
// katakana or mark (the single bytes A1-DF of that code page), 2 for every other
// character. A character outside the basic plane counts once.
int DisplayWidth(QStringView text);

// The text followed by spaces up to width columns; a text as wide or wider stays as it is.
QString PadToDisplayWidth(const QString &text, int width);
