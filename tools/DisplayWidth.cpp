#include "tools/DisplayWidth.h"

namespace {

// U+FF61-U+FF9F are the characters the code page keeps in its single bytes A1-DF.
bool IsHalfWidthKana(char32_t c)
{
    return c >= 0xFF61 && c <= 0xFF9F;
}

} // namespace

int DisplayWidth(QStringView text)
{
    // Most answers are plain ASCII, a character a column; Qt checks that many at a time.
    if (QtPrivate::isAscii(text))
        return int(text.size());
    int width = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // The second half of a pair belongs to the character its first half counted.
        if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))
            continue;
        width += (c < 0x80 || IsHalfWidthKana(c)) ? 1 : 2;
    }
    return width;
}

QString PadToDisplayWidth(const QString &text, int width)
{
    const int missing = width - DisplayWidth(text);
    return missing > 0 ? text + QString(missing, u' ') : text;
}
