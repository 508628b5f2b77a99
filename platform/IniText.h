#pragma once

#include <QString>

// The rules for what may stand in an ini file, shared by the ini stores.
namespace IniText {

// Spaces and tabs at both ends removed, as the profile functions compare names.
QString TrimName(const QString &name);

// A section name that reads back as the same section: not empty after trimming, without
// line breaks, NUL or ']'.
bool IsWritableSection(const QString &section);

// A key that reads back as the same key: not empty after trimming, without line breaks,
// NUL or '=', and not starting like a comment or a section header.
bool IsWritableKey(const QString &key);

// A value as it may be written on one line: cut at a NUL (where a reader stops anyway),
// each CR and LF turned into a space, so a value can never plant a line of its own.
QString OneLineValue(const QString &value);

// One pair of matching single or double quotes around the value removed, as the profile
// functions read it.
QString Unquote(const QString &value);

// The value in the form that Unquote and the trimming of the reader give back exactly:
// enclosed in double quotes when it has spaces or tabs at an end or is itself enclosed in
// quotes.
QString QuoteExact(const QString &value);

} // namespace IniText
