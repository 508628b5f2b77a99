#pragma once

#include <QString>

// Puts a spoken text on the clipboard, whole and as Unicode text, for the learner's own
// dictionary or notes. False when the program has no clipboard (no display).
bool CopySpokenTextToClipboard(const QString &text);
