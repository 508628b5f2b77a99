#pragma once

#include <QString>

// Typed answers are judged without the spaces and tabs around them.
QString TrimSpacesAndTabs(const QString &text);

// Partial answers of the typing mode "English to Japanese". An answer shorter than
// minLength must be typed whole; otherwise the typed text needs at least minLength
// characters and no more than the answer has.
// HeadMatch: the typed text is the beginning of the answer.
bool HeadMatch(const QString &answer, const QString &typed, int minLength, bool ignoreCase);
// SubMatch: the typed text occurs anywhere in the answer.
bool SubMatch(const QString &answer, const QString &typed, int minLength, bool ignoreCase);
