/*
 * Reads a leading decimal number the way atoi does, but it saturates at the range ends instead of
 * overflowing.
 */
#include "platform/LeadingNumber.h"

#include <algorithm>
#include <limits>

qint64 LeadingInt64(QStringView text)
{
    qsizetype i = 0;
    // Tab through CR covers tab, LF, VT, FF and CR, the white space of isspace in the C locale.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max();
    qint64 magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // With magnitude 922337203685477580 and digit 8, the limit (kLimit-8)/10 is
        // 922337203685477579, so the result clamps to kLimit.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

int LeadingInt(QStringView text)
{
    // "99999999999" gives INT_MAX.
    return int(std::clamp<qint64>(LeadingInt64(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
