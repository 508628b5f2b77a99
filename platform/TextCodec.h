#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Decoding of text files and the one place where the Japanese Windows code page (CP932) is
// converted. Files a user may have made on Windows are read as UTF-16 or UTF-8 when they
// carry a byte-order mark, as UTF-8 when they are valid UTF-8, and as CP932 otherwise.
class TextCodec
{
public:
    // How far a long decode has come, of total units; false asks it to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    static QString DecodeTextFile(const QByteArray &bytes);
    // The same for a large file, piece by piece, reporting after each piece; nothing when
    // the progress asked to stop.
    static std::optional<QString> DecodeTextFile(const QByteArray &bytes, const Progress &progress);
    static QString DecodeUtf16Le(const QByteArray &bytes);
    // A byte CP932 does not know (and a lead byte without its second) becomes U+FFFD.
    static QString DecodeCp932(const QByteArray &bytes);
    // Characters CP932 cannot hold become "?"; lossless tells whether any did. A writer
    // encoding piece by piece keeps one Cp932Encoder instead.
    static QByteArray EncodeCp932(const QString &text, bool *lossless = nullptr);
    // Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no
    // surrogate and nothing above U+10FFFF.
    static bool IsValidUtf8(const QByteArray &bytes);
};
