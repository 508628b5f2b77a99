#include "platform/Cp932Encoder.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {

constexpr const char *kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool IsAscii(char16_t c)
{
    return c < 0x80;
}

// The units of the character at the start of text: a surrogate pair counts as one.
qsizetype CharacterUnits(QStringView text)
{
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

} // namespace

Cp932Encoder::Cp932Encoder() : converter_(iconv_open("CP932", kUtf16)) {}

Cp932Encoder::~Cp932Encoder()
{
    if (converter_ != kNoConverter)
        iconv_close(static_cast<iconv_t>(converter_));
}

bool Cp932Encoder::Append(QStringView text, QByteArray &out)
{
    bool lossless = true;
    const char16_t *units = text.utf16();
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        if (IsAscii(units[start])) {
            while (end < text.size() && IsAscii(units[end]))
                ++end;
            const qsizetype at = out.size();
            out.resize(at + (end - start));
            char *bytes = out.data() + at;
            for (qsizetype i = start; i < end; ++i)
                *bytes++ = char(units[i]);
        } else {
            while (end < text.size() && !IsAscii(units[end]))
                ++end;
            lossless = AppendConverted(text.mid(start, end - start), out) && lossless;
        }
        start = end;
    }
    return lossless;
}

bool Cp932Encoder::AppendConverted(QStringView run, QByteArray &out)
{
    auto *converter = static_cast<iconv_t>(converter_);
    if (converter == kNoConverter) {
        out.append(QByteArray(run.size(), '?'));
        return false;
    }
    bool lossless = true;
    char *in = const_cast<char *>(reinterpret_cast<const char *>(run.utf16()));
    size_t inLeft = size_t(run.size()) * 2;
    while (inLeft > 0) {
        // A CP932 character takes at most two bytes, as many as its UTF-16 unit.
        const qsizetype at = out.size();
        out.resize(at + qsizetype(inLeft));
        char *dst = out.data() + at;
        size_t dstLeft = inLeft;
        const size_t rc = iconv(converter, &in, &inLeft, &dst, &dstLeft);
        out.resize(dst - out.data());
        if (rc != size_t(-1) || errno == E2BIG)
            continue;
        // A character CP932 lacks, or half a surrogate pair: one "?" for the character.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        lossless = false;
        out.append('?');
        const qsizetype done = run.size() - qsizetype(inLeft / 2);
        const size_t skip = size_t(CharacterUnits(run.mid(done))) * 2;
        in += skip;
        inLeft -= skip;
    }
    return lossless;
}
