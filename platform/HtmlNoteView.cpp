/*
 * Writes the note page and points the view at it; either failure empties the view.
 */
#include "platform/HtmlNoteView.h"

#include "platform/CExplorer1.h"
#include "platform/HtmlNoteFile.h"

void WriteHtmlNote(CExplorer1 &view, const QString &path, const QString &text)
{
    if (!HtmlNoteFile::Write(path, text) || !view.Navigate(path))
        view.clear();
}
