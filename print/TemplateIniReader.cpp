/*
 * Reads typed values from one section of an IniDocument. Each raw value is unquoted before it is
 * parsed. The clamped overloads call Has first and return the default when the key is missing, so
 * a default outside [min, max] comes back as it is.
 */
#include "print/TemplateIniReader.h"

#include "platform/IniText.h"
#include "platform/LeadingNumber.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// The profile functions' buffer holds 1024 units with the terminating NUL.
constexpr qsizetype kMaxTextUnits = 1023;

} // namespace

TemplateIniReader::TemplateIniReader(const IniDocument &document, QString section)
    : document_(document)
    , section_(std::move(section))
{
}

bool TemplateIniReader::Has(const QString &key) const
{
    return document_.Value(section_, key).has_value();
}

QString TemplateIniReader::ReadString(const QString &key, const QString &defaultValue) const
{
    std::optional<QString> raw = document_.Value(section_, key);
    // The 1023-unit cut also applies to the default, so a longer default comes back shortened.
    return (raw ? IniText::Unquote(*raw) : defaultValue).left(kMaxTextUnits);
}

int TemplateIniReader::ReadInt(const QString &key, int defaultValue) const
{
    std::optional<QString> raw = document_.Value(section_, key);
    return raw ? LeadingInt(IniText::Unquote(*raw)) : defaultValue;
}

double TemplateIniReader::ReadDouble(const QString &key, double defaultValue) const
{
    std::optional<QString> raw = document_.Value(section_, key);
    if (!raw)
        return defaultValue;
    // The leading number, as the C library reads it ("1.5mm" is 1.5, "abc" is 0).
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    QRegularExpressionMatch match = number.match(IniText::Unquote(*raw));
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

int TemplateIniReader::ReadInt(const QString &key, int defaultValue, int min, int max) const
{
    // The key is known to be present here, so the inner default is never returned, and only a
    // stored value is clamped.
    return Has(key) ? std::clamp(ReadInt(key, defaultValue), min, max) : defaultValue;
}

double TemplateIniReader::ReadDouble(const QString &key, double defaultValue, double min, double max) const
{
    if (!Has(key))
        return defaultValue;
    const double value = ReadDouble(key, defaultValue);
    // An overflowing text such as "1e999" parses to a value that is not finite, so it gives the
    // default instead of being clamped to max.
    return std::isfinite(value) ? std::clamp(value, min, max) : defaultValue;
}
