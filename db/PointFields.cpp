/*
 * Reads and writes the fixed little-endian fields of the point statistics file at a given byte
 * address: signed 32-bit numbers, unsigned 32-bit times widened to 64 bits, and UTF-16 texts of
 * 128 units. Writers fill the whole field width, and texts are cut only through FitText.
 */
#include "db/PointFields.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace point_fields {

namespace {
constexpr int kFieldChars = kTextBytes / 2;
}

qint32 ReadInt(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

void WriteInt(char *at, qint32 value)
{
    qToLittleEndian<qint32>(value, at);
}

qint64 ReadTime(const char *at)
{
    return qint64(qFromLittleEndian<quint32>(at));
}

void WriteTime(char *at, qint64 time)
{
    // A time outside 0 to 4294967295 is clamped, not wrapped: -5 is written as 0.
    const qint64 fitted = qBound<qint64>(0, time, std::numeric_limits<quint32>::max());
    qToLittleEndian<quint32>(quint32(fitted), at);
}

QString ReadText(const char *at)
{
    QString text;
    // At most 128 units are read, so a field with no zero yields 128 characters without reading
    // past its end.
    for (int i = 0; i < kFieldChars; ++i) {
        const char16_t unit = qFromLittleEndian<quint16>(at + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

void WriteText(char *at, const QString &text)
{
    const QString fitted = FitText(text);
    std::memset(at, 0, kTextBytes);
    for (int i = 0; i < fitted.size(); ++i)
        qToLittleEndian<quint16>(fitted.at(i).unicode(), at + 2 * i);
}

QString FitText(const QString &text)
{
    // The field ends at its first zero character, so the text it keeps does too.
    const qsizetype zero = text.indexOf(QChar(0));
    const QString kept = zero < 0 ? text : text.left(zero);
    if (kept.size() <= kTextChars)
        return kept;
    int length = kTextChars;
    // When the 127th unit opens a surrogate pair, the cut moves back one, which leaves 126 units.
    if (kept.at(length - 1).isHighSurrogate())
        --length;
    return kept.left(length);
}

} // namespace point_fields
