#pragma once

#include <QString>

class WebDictList;

// Opens the page of dictionary entry index for word in the user's browser. False when the
// index is outside the list (no address) or the browser could not be reached.
bool OpenWebDict(const WebDictList &dicts, const QString &word, int index);
