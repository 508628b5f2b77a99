#include "platform/TextCodec.h"

#include "platform/Cp932Encoder.h"

#include <QStringDecoder>
#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

struct IconvCloser
{
    void operator()(void *cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Converts with glibc iconv; an input sequence the target cannot take is replaced (one
// input unit skipped, the replacement appended) instead of ending the conversion.
QByteArray Convert(const char *to, const char *from, const QByteArray &input, int unitSize,
                   const QByteArray &replacement, bool *lossless)
{
    if (lossless)
        *lossless = true;
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1))
        return {};
    std::unique_ptr<void, IconvCloser> cd(raw);

    QByteArray out;
    out.reserve(input.size() * 2 + 16);
    char buffer[4096];
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    while (inLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(raw, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, int(dst - buffer));
        if (rc != size_t(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip one unit of the source and mark the loss.
        if (lossless)
            *lossless = false;
        out.append(replacement);
        size_t skip = std::min(inLeft, size_t(unitSize));
        in += skip;
        inLeft -= skip;
    }
    return out;
}

} // namespace

bool TextCodec::IsValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

QString TextCodec::DecodeUtf16Le(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(bytes);
}

QString TextCodec::DecodeCp932(const QByteArray &bytes)
{
    // A byte CP932 does not know becomes U+FFFD (3 bytes of UTF-8).
    QByteArray utf8 = Convert("UTF-8", "CP932", bytes, 1, QByteArray("\xEF\xBF\xBD"), nullptr);
    return QString::fromUtf8(utf8);
}

QByteArray TextCodec::EncodeCp932(const QString &text, bool *lossless)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    const bool kept = Cp932Encoder().Append(text, bytes);
    if (lossless)
        *lossless = kept;
    return bytes;
}

QString TextCodec::DecodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16Le(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeCp932(bytes);
}
