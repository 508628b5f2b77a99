#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a text file line by line, told how its bytes are encoded. The whole file is read
// at opening (the files read this way are small) and decoded in one go.
class TextLineReader
{
public:
    enum class Encoding {
        Utf16Le,  // formats that fix UTF-16 little-endian; a leading byte-order mark is skipped
        TextFile, // files a user may have made: a byte-order mark, else UTF-8 when valid, else CP932
    };

    // False when the file cannot be read; the reader is then at its end.
    bool Open(const QString &path, Encoding encoding);
    void SetBytes(const QByteArray &bytes, Encoding encoding);

    // The next line without its line end (a final LF and a CR before it), at most
    // count - 1 characters: the rest of a longer line comes with the next read. Nothing
    // at the end of the file.
    std::optional<QString> ReadLineW(int count);

private:
    QString text_;
    qsizetype position_ = 0;
};
