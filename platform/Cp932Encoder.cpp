/*
 * Append splits text into ASCII and non-ASCII runs: ASCII bytes are copied directly, and each
 * other run goes through the iconv loop in AppendConverted, which writes "?" for characters the
 * converter rejects. Note records each lost character once, up to kMaxNamed, and NoteLookAlikes
 * flags those whose bytes decode to another character.
 */
#include "platform/Cp932Encoder.h"

#include <QSysInfo>

#include <cerrno>
#include <iconv.h>

namespace {

// iconv is fed the QString's units as they lie in memory, so the UTF-16 variant follows the
// machine's byte order.
constexpr const char *kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
// iconv_open returns (iconv_t)-1 on failure; the destructor and AppendConverted test for it.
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

// Characters the converter writes as the bytes of another character (its one-way
// mappings), and what those bytes read back as.
struct LookAlike
{
    char16_t written;
    char16_t readBack;
};
constexpr LookAlike kLookAlikes[] = {
    {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00A5, 0x005C}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
    {0x2016, 0x2225}, {0x203E, 0x007E}, {0x2212, 0xFF0D}, {0x301C, 0xFF5E},
};

const LookAlike *FindLookAlike(char16_t c)
{
    for (const LookAlike &entry : kLookAlikes)
        if (entry.written == c)
            return &entry;
    return nullptr;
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
        // Example: "ab日本c" becomes the copied run "ab", one converted run "日本" and the copied run
        // "c".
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
            // AppendConverted is called first, so every run is converted even after an earlier
            // loss.
            lossless = AppendConverted(text.mid(start, end - start), out) && lossless;
        }
        start = end;
    }
    return lossless;
}

void Cp932Encoder::Note(QStringView from, QString to)
{
    for (const Replacement &known : replacements_)
        if (known.from == from)
            return;
    // Duplicates are tested first, so a repeated character never sets moreNotNamed_ once the list
    // is full.
    if (replacements_.size() >= kMaxNamed) {
        moreNotNamed_ = true;
        return;
    }
    replacements_.append({from.toString(), std::move(to)});
}

bool Cp932Encoder::NoteLookAlikes(QStringView run)
{
    bool lossless = true;
    for (QChar c : run) {
        if (const LookAlike *entry = FindLookAlike(c.unicode())) {
            Note(QStringView(&c, 1), QString(QChar(entry->readBack)));
            lossless = false;
        }
    }
    return lossless;
}

bool Cp932Encoder::AppendConverted(QStringView run, QByteArray &out)
{
    auto *converter = static_cast<iconv_t>(converter_);
    if (converter == kNoConverter) {
        // Without a converter every character is noted as "?"; a surrogate pair is noted once.
        for (qsizetype i = 0; i < run.size(); i += CharacterUnits(run.mid(i)))
            Note(run.mid(i, CharacterUnits(run.mid(i))), QStringLiteral("?"));
        out.append(QByteArray(run.size(), '?'));
        return false;
    }
    bool lossless = NoteLookAlikes(run);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(run.utf16()));
    size_t inLeft = size_t(run.size()) * 2;
    while (inLeft > 0) {
        // A CP932 character takes at most two bytes, as many as its UTF-16 unit.
        const qsizetype at = out.size();
        // Reserves as many bytes as input bytes remain; when iconv still runs out of room it
        // reports E2BIG and the loop grows the array again from where it stopped.
        out.resize(at + qsizetype(inLeft));
        char *dst = out.data() + at;
        size_t dstLeft = inLeft;
        const size_t rc = iconv(converter, &in, &inLeft, &dst, &dstLeft);
        // Trims the unused reserve so out ends at the last byte written.
        out.resize(dst - out.data());
        if (rc != size_t(-1) || errno == E2BIG)
            continue;
        // A character CP932 lacks, or half a surrogate pair: one "?" for the character.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        lossless = false;
        out.append('?');
        // Units consumed so far: a run of 3 units failing at its second has inLeft 4, so done is
        // 1.
        const qsizetype done = run.size() - qsizetype(inLeft / 2);
        const qsizetype units = CharacterUnits(run.mid(done));
        Note(run.mid(done, units), QStringLiteral("?"));
        const size_t skip = size_t(units) * 2;
        in += skip;
        inLeft -= skip;
    }
    return lossless;
}
