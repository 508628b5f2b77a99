/*
 * Writes typed values into one section of an IniDocument as text. Texts are first flattened to one
 * line by OneLineValue, and each value replaces the key's value through SetValue.
 */
#include "print/TemplateIniWriter.h"

#include "platform/IniText.h"

TemplateIniWriter::TemplateIniWriter(IniDocument &document, QString section)
    : document_(document)
    , section_(std::move(section))
{
}

void TemplateIniWriter::WriteQuoted(const QString &key, const QString &text)
{
    // The quotes are added whatever the text holds, whereas WriteText lets QuoteExact decide
    // whether quotes are needed.
    document_.SetValue(section_, key, QLatin1Char('"') + IniText::OneLineValue(text) + QLatin1Char('"'));
}

void TemplateIniWriter::WriteText(const QString &key, const QString &text)
{
    document_.SetValue(section_, key, IniText::QuoteExact(IniText::OneLineValue(text)));
}

void TemplateIniWriter::WriteInt(const QString &key, int value)
{
    document_.SetValue(section_, key, QString::number(value));
}

// Six decimals always, so 1.1 is written as "1.100000" and 2 as "2.000000".
void TemplateIniWriter::WriteDouble(const QString &key, double value)
{
    // QString::number formats in the C locale, as "%f" does there.
    document_.SetValue(section_, key, QString::number(value, 'f', 6));
}
