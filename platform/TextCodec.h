#pragma once

#include <QByteArray>
#include <QString>

// Decoding of text files and the one place where the Japanese Windows code page (CP932) is
// converted. Files a user may have made on Windows are read as UTF-16 or UTF-8 when they
// carry a byte-order mark, as UTF-8 when they are valid UTF-8, and as CP932 otherwise.
class TextCodec
{
public:
    static QString DecodeTextFile(const QByteArray &bytes);
    static QString DecodeUtf16Le(const QByteArray &bytes);
    static QString DecodeCp932(const QByteArray &bytes);
    // Characters CP932 cannot hold become "?"; lossless tells whether any did. A writer
    // encoding piece by piece keeps one Cp932Encoder instead.
    static QByteArray EncodeCp932(const QString &text, bool *lossless = nullptr);
    static bool IsValidUtf8(const QByteArray &bytes);
};
