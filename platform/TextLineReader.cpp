/*
 * Decodes the whole file or byte array into one string at once, then hands it out line by line
 * from a position that each read moves on; Open and SetBytes set that position back to the start,
 * so reading always restarts at the first line.
 */
#include "platform/TextLineReader.h"

#include "platform/TextCodec.h"
#include "platform/TextUtils.h"

#include <QFile>

bool TextLineReader::Open(const QString &path, Encoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetBytes({}, encoding);
        return false;
    }
    SetBytes(file.readAll(), encoding);
    return true;
}

void TextLineReader::SetBytes(const QByteArray &bytes, Encoding encoding)
{
    text_ = encoding == Encoding::Utf16Le ? TextCodec::DecodeUtf16Le(bytes) : TextCodec::DecodeTextFile(bytes);
    if (text_.startsWith(QChar(0xFEFF)))
        text_.remove(0, 1);
    position_ = 0;
}

std::optional<QString> TextLineReader::ReadLineW(int count)
{
    if (position_ >= text_.size() || count < 2)
        return std::nullopt;
    const qsizetype newline = text_.indexOf(u'\n', position_);
    const qsizetype lineEnd = newline < 0 ? text_.size() : newline + 1;
    // A line longer than count - 1 comes in pieces: "abcde\n" read with count 4 gives "abc", then
    // "de" with its LF stripped.
    const qsizetype length = qMin<qsizetype>(lineEnd - position_, count - 1);
    QString line = text_.mid(position_, length);
    position_ += length;
    StripNewline(line);
    return line;
}
