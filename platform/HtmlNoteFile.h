#pragma once

#include <QString>

// The small HTML page that note views show a text in (the description of a folder or a
// question set). The text comes from the database and so from whoever made the set: it is
// escaped, so it shows as typed and can never add markup, links or scripts to the page.
class HtmlNoteFile
{
public:
    // The note file's name in the per-user runtime folder.
    static const QString kFileName;

    // The note file of the running program, empty when the runtime folder is refused.
    static QString DefaultPath();

    // The whole page, UTF-8 declared: the text escaped, each line break (CR LF, or a lone
    // LF from a file made elsewhere) as "<br>".
    static QString ToHtml(const QString &text);

    // Replaces the file at path with the page of text; false, the old file left as it was,
    // when it cannot be written.
    static bool Write(const QString &path, const QString &text);
};
