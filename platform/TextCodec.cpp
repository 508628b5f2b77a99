#include "platform/TextCodec.h"

#include "platform/Cp932Encoder.h"

#include <QStringDecoder>
#include <QSysInfo>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// A large file is decoded in pieces of this many bytes, with a report after each.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

constexpr const char *kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

bool IsContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the longest start of bytes that is well-formed UTF-8 of whole characters.
qsizetype ValidUtf8Length(const uchar *bytes, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        // Text files are mostly ASCII: eight bytes at a time while no high bit is set.
        while (i + 8 <= size) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const uchar lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range depends on the lead: it rules out overlong forms,
        // surrogates and code points above U+10FFFF.
        qsizetype length = 0;
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (qsizetype k = 2; k < length; ++k) {
            if (!IsContinuation(bytes[i + k]))
                return i;
        }
        i += length;
    }
    return size;
}

// What each byte and each pair of bytes of CP932 stands for, read once from glibc iconv, so
// that a large file is decoded by looking up its bytes rather than through a converter
// call per character.
class Cp932Table
{
public:
    static const Cp932Table &Instance()
    {
        static const Cp932Table table;
        return table;
    }

    // The character of a single byte, or 0 with the kind telling a lead byte or no character.
    enum class Kind : uchar { Character, Lead, Invalid };
    Kind KindOf(uchar byte) const { return kinds_[byte]; }
    char16_t Single(uchar byte) const { return singles_[byte]; }
    // The character of a lead byte and the byte after it, 0 when the pair is none.
    char16_t Pair(uchar lead, uchar trail) const { return pairs_[size_t(lead) << 8 | trail]; }

private:
    Cp932Table() : pairs_(std::make_unique<char16_t[]>(size_t(1) << 16))
    {
        iconv_t converter = iconv_open(kUtf16, "CP932");
        for (int b = 0; b < 256; ++b) {
            const char bytes[1] = {char(b)};
            char16_t unit = 0;
            const int result = Convert(converter, bytes, 1, unit);
            kinds_[b] = result == 1 ? Kind::Character : result == 0 ? Kind::Lead : Kind::Invalid;
            singles_[b] = result == 1 ? unit : 0;
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (kinds_[lead] != Kind::Lead)
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                char16_t unit = 0;
                if (Convert(converter, bytes, 2, unit) == 1)
                    pairs_[size_t(lead) << 8 | size_t(trail)] = unit;
            }
        }
        if (converter != reinterpret_cast<iconv_t>(-1))
            iconv_close(converter);
    }

    // 1 when the bytes are exactly one character of one UTF-16 unit, 0 when they are the
    // start of one, -1 otherwise.
    static int Convert(iconv_t converter, const char *bytes, size_t size, char16_t &unit)
    {
        if (converter == reinterpret_cast<iconv_t>(-1))
            return -1;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char16_t out[4];
        char *in = const_cast<char *>(bytes);
        size_t inLeft = size;
        char *dst = reinterpret_cast<char *>(out);
        size_t dstLeft = sizeof out;
        const size_t rc = iconv(converter, &in, &inLeft, &dst, &dstLeft);
        const size_t units = (sizeof out - dstLeft) / sizeof(char16_t);
        if (rc == size_t(-1))
            return errno == EINVAL && units == 0 && inLeft == size ? 0 : -1;
        if (inLeft != 0 || units != 1)
            return -1;
        unit = out[0];
        return 1;
    }

    std::array<Kind, 256> kinds_;
    std::array<char16_t, 256> singles_;
    std::unique_ptr<char16_t[]> pairs_;
};

// Decodes CP932 piece by piece; a lead byte at the end of a piece waits for the next one.
class Cp932Decoder
{
public:
    QChar *Append(QChar *out, QByteArrayView piece)
    {
        const auto *bytes = reinterpret_cast<const uchar *>(piece.data());
        const qsizetype size = piece.size();
        qsizetype i = 0;
        if (pendingLead_ >= 0 && size > 0) {
            out = AppendPair(out, uchar(pendingLead_), bytes[0], i);
            pendingLead_ = -1;
        }
        while (i < size) {
            const uchar b = bytes[i];
            if (b < 0x80) {
                *out++ = QChar(b);
                ++i;
                continue;
            }
            switch (table_.KindOf(b)) {
            case Cp932Table::Kind::Character:
                *out++ = QChar(table_.Single(b));
                ++i;
                break;
            case Cp932Table::Kind::Invalid:
                *out++ = QChar::ReplacementCharacter;
                ++i;
                break;
            case Cp932Table::Kind::Lead:
                if (i + 1 >= size) {
                    pendingLead_ = b;
                    return out;
                }
                ++i;
                out = AppendPair(out, b, bytes[i], i);
                break;
            }
        }
        return out;
    }

    // The end of the bytes: a lead byte still waiting had no second byte.
    QChar *Finish(QChar *out)
    {
        if (pendingLead_ >= 0)
            *out++ = QChar::ReplacementCharacter;
        pendingLead_ = -1;
        return out;
    }

private:
    // At, the index of the trail byte, passes the pair when it is a character; otherwise
    // only the lead is replaced, and the trail is read again on its own.
    QChar *AppendPair(QChar *out, uchar lead, uchar trail, qsizetype &at)
    {
        const char16_t unit = table_.Pair(lead, trail);
        if (unit != 0) {
            *out++ = QChar(unit);
            ++at;
        } else {
            *out++ = QChar::ReplacementCharacter;
        }
        return out;
    }

    const Cp932Table &table_ = Cp932Table::Instance();
    int pendingLead_ = -1;
};

// Where the piece that starts at at ends: a UTF-8 piece ends before the start of a
// character, so that each piece decodes on its own, as the whole text would.
qsizetype PieceEnd(QByteArrayView body, qsizetype at, bool utf8)
{
    qsizetype end = std::min(at + kPieceBytes, body.size());
    while (utf8 && end < body.size() && end > at + 1 && IsContinuation(uchar(body[end])))
        --end;
    return end;
}

// Decodes body into at most maxUnits UTF-16 units, a piece at a time, reporting done of total
// after each piece (from offset on); nothing when the report asked to stop.
template <class AppendPiece, class Finish>
std::optional<QString> DecodeInPieces(QByteArrayView body, bool utf8, qsizetype maxUnits, qint64 offset, qint64 total,
                                      const TextCodec::Progress &progress, AppendPiece appendPiece, Finish finish)
{
    QString text(maxUnits, Qt::Uninitialized);
    QChar *const begin = text.data();
    QChar *out = begin;
    for (qsizetype at = 0, end = 0; at < body.size(); at = end) {
        end = PieceEnd(body, at, utf8);
        out = appendPiece(out, body.sliced(at, end - at));
        if (progress && !progress(offset + end, total))
            return std::nullopt;
    }
    out = finish(out);
    text.truncate(out - begin);
    // A text much shorter than its bytes (CJK in UTF-8) gives back what it did not use.
    if (text.size() < text.capacity() / 4 * 3)
        text.squeeze();
    return text;
}

// UTF-8 pieces end between characters and are decoded each on its own, so that bytes cut
// off at the very end are replaced as a one-piece decode would; UTF-16 pieces carry a
// half pair over to the next.
std::optional<QString> DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView body, qint64 offset, qint64 total,
                                   const TextCodec::Progress &progress)
{
    const bool utf8 = encoding == QStringDecoder::Utf8;
    QStringDecoder decoder(encoding, utf8 ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default);
    return DecodeInPieces(
        body, utf8, decoder.requiredSpace(body.size()), offset, total, progress,
        [&decoder](QChar *out, QByteArrayView piece) { return decoder.appendToBuffer(out, piece); },
        [&decoder](QChar *out) { return decoder.appendToBuffer(out, QByteArrayView()); });
}

std::optional<QString> DecodeCp932With(QByteArrayView body, qint64 offset, qint64 total,
                                       const TextCodec::Progress &progress)
{
    // Every byte gives at most one unit: CP932 has no character outside the first plane.
    Cp932Decoder decoder;
    return DecodeInPieces(
        body, false, body.size(), offset, total, progress,
        [&decoder](QChar *out, QByteArrayView piece) { return decoder.Append(out, piece); },
        [&decoder](QChar *out) { return decoder.Finish(out); });
}

// Whether body is valid UTF-8, scanned a piece at a time with a report after each; nothing
// when the report asked to stop.
std::optional<bool> ScanUtf8(QByteArrayView body, qint64 total, const TextCodec::Progress &progress)
{
    const auto *bytes = reinterpret_cast<const uchar *>(body.data());
    qsizetype at = 0;
    while (at < body.size()) {
        const qsizetype size = std::min(kPieceBytes, body.size() - at);
        const qsizetype valid = ValidUtf8Length(bytes + at, size);
        // A piece may end inside a character: its last bytes go again with the next piece.
        const bool cutCharacter = valid < size && at + size < body.size() && size - valid < 4 && valid > 0;
        if (valid < size && !cutCharacter)
            return false;
        at += valid;
        if (progress && !progress(at, total))
            return std::nullopt;
    }
    return true;
}

} // namespace

bool TextCodec::IsValidUtf8(const QByteArray &bytes)
{
    return ValidUtf8Length(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()) == bytes.size();
}

QString TextCodec::DecodeUtf16Le(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(bytes);
}

QString TextCodec::DecodeCp932(const QByteArray &bytes)
{
    return *DecodeCp932With(bytes, 0, bytes.size(), {});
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
    return *DecodeTextFile(bytes, {});
}

std::optional<QString> TextCodec::DecodeTextFile(const QByteArray &bytes, const Progress &progress)
{
    const QByteArrayView all(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeWith(QStringDecoder::Utf8, all.sliced(3), 0, all.size(), progress);
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeWith(QStringDecoder::Utf16LE, all.sliced(2), 0, all.size(), progress);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeWith(QStringDecoder::Utf16BE, all.sliced(2), 0, all.size(), progress);
    // Without a mark the bytes are first scanned, then decoded once: twice their size in all.
    const qint64 total = 2 * qint64(all.size());
    const std::optional<bool> utf8 = ScanUtf8(all, total, progress);
    if (!utf8)
        return std::nullopt;
    if (*utf8)
        return DecodeWith(QStringDecoder::Utf8, all, all.size(), total, progress);
    return DecodeCp932With(all, all.size(), total, progress);
}
