#include "markup/ZHtmlColor.h"

#include <array>
#include <utility>

namespace {

ZHtmlColor FromRgb(quint32 rgb)
{
    return {int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff)};
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads a number as the C library's "%x" conversion does: leading white space, an optional
// sign and "0x" prefix, then hexadecimal digits up to the first other character; the value
// wraps at 32 bits. Nothing readable gives 0.
quint32 ReadHexLikeScanf(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && HexDigit(text[i + 2]) >= 0)
        i += 2;
    quint32 value = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        value = value * 16 + quint32(HexDigit(text[i]));
    return negative ? 0u - value : value;
}

constexpr std::array<std::pair<const char16_t *, quint32>, 16> kNamedColors{{
    {u"black", 0x000000},
    {u"gray", 0x808080},
    {u"silver", 0xC0C0C0},
    {u"white", 0xFFFFFF},
    {u"red", 0xFF0000},
    {u"yellow", 0xFFFF00},
    {u"lime", 0x00FF00},
    {u"aqua", 0x00FFFF},
    {u"blue", 0x0000FF},
    {u"fuchsia", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"olive", 0x808000},
    {u"green", 0x008000},
    {u"teal", 0x008080},
    {u"navy", 0x000080},
    {u"purple", 0x800080},
}};

} // namespace

ZHtmlColor ParseMarkupColor(const QString &text)
{
    if (text.startsWith(u'#'))
        return FromRgb(ReadHexLikeScanf(QStringView(text).mid(1)));
    for (const auto &[name, rgb] : kNamedColors) {
        if (text == QStringView(name))
            return FromRgb(rgb);
    }
    return {};
}
