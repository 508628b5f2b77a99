#pragma once

#include <QString>

class CExplorer1;

// Writes text as the note page at path and shows it in view. When the page cannot be
// written the view is emptied, so that it never goes on showing another element's note.
void WriteHtmlNote(CExplorer1 &view, const QString &path, const QString &text);
