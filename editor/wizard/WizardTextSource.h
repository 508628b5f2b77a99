#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The texts the section wizard reads words from, and the name it proposes for the set.
class WizardTextSource
{
public:
    enum Kind { kFile = 0, kTextBox = 1, kWebPage = 2 };

    // The lines of a text file: UTF-16 with its byte-order mark, else UTF-8 when valid, else
    // the Japanese Windows code page. False when the file cannot be read.
    static bool LoadFile(const QString &path, QStringList &lines);
    // The lines of a text, at CR LF or LF; a line break at the end ends the last line, and
    // an empty text has no line.
    static QStringList SplitLines(const QString &text);
    // A fetched page decoded by the character set its content type names (UTF-8, UTF-16,
    // Shift_JIS and its relatives, Latin-1), else by the rule of text files.
    static QString DecodePage(const QByteArray &body, const QByteArray &contentType);

    // The set name proposed for a source: the file's name, "imported at <time>" for the
    // text box, the address for a web page; fit to be stored ("/" made "／", at most 100
    // characters).
    static QString DefaultSetName(Kind kind, const QString &filePath, const QString &url, qint64 now);
};
