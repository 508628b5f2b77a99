#pragma once

#include <QString>
#include <QtGlobal>

// Fixed fields of the point statistics file: little-endian 32-bit numbers and UTF-16LE
// texts of 128 characters ending with a zero character inside the field.
namespace point_fields {

constexpr int kTextBytes = 256;
// A text copied into a field keeps at most this many characters, so the zero always fits.
constexpr int kTextChars = 127;

qint32 ReadInt(const char *at);
void WriteInt(char *at, qint32 value);

// Times are 32-bit in the file. They are read unsigned, so the field lasts past 2038;
// every time written by earlier versions is positive and reads the same.
qint64 ReadTime(const char *at);
void WriteTime(char *at, qint64 time);

// The characters up to the first zero, or all 128 when a damaged field holds none.
QString ReadText(const char *at);
// The text cut as FitText cuts it, a zero after it and zeros to the end of the field, so
// nothing of an earlier, longer text stays behind.
void WriteText(char *at, const QString &text);
// The text as a field keeps it: up to its first zero character, at most 127 characters,
// never half a surrogate pair.
QString FitText(const QString &text);

} // namespace point_fields
