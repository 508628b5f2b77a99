/*
 * Converts colours between packed 24-bit integers in both byte orders, the six-digit lower-case
 * hex text skins use, and free text read the way the C library's %x reads it. FromRgb and
 * FromColorRef differ only in which byte they take as red. ParseHexColor scans the text by hand,
 * folds each digit into an unsigned value, and passes the low 24 bits to FromRgb.
 */
#include "study/skin/SkinColor.h"

SkinColor SkinColor::FromRgb(quint32 rgb)
{
    return {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
}

SkinColor SkinColor::FromColorRef(quint32 colorRef)
{
    return {int(colorRef & 0xff), int(colorRef >> 8 & 0xff), int(colorRef >> 16 & 0xff)};
}

QString SkinColor::ToText() const
{
    // The zero padding keeps six digits, so red 0, green 0x12, blue 0x34 gives "001234" rather
    // than "1234".
    return QStringLiteral("%1").arg(Rgb(), 6, 16, QLatin1Char('0'));
}

namespace {

int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool IsCBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

SkinColor ParseHexColor(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The prefix is skipped only when a hex digit follows it, so "0x" alone or "0xg" reads the
    // single digit 0 and gives black, as %x does.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && HexDigitValue(text[i + 2]) >= 0)
        i += 2;
    // The value wraps like the unsigned number the C library reads; only its low bits count.
    quint32 value = 0;
    bool anyDigit = false;
    for (; i < text.size() && HexDigitValue(text[i]) >= 0; ++i) {
        value = value << 4 | quint32(HexDigitValue(text[i]));
        anyDigit = true;
    }
    if (!anyDigit)
        return {};
    // Negation is modulo 2^32: "-1" becomes 0xffffffff and, once masked, white.
    if (negative)
        value = 0u - value;
    return SkinColor::FromRgb(value & 0xffffff);
}
