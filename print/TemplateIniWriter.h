#pragma once

#include "platform/IniDocument.h"

#include <QString>

// Typed values written into one section of a template file: integers "%d", flags "1" or
// "0", decimals "%f" in the C locale (never "1,100000"), texts on one line.
class TemplateIniWriter
{
public:
    TemplateIniWriter(IniDocument &document, QString section);

    // Enclosed in double quotes, so that spaces at its ends survive.
    void WriteQuoted(const QString &key, const QString &text);
    // As it stands, unless spaces at its ends or enclosing quotes would be lost on reading.
    void WriteText(const QString &key, const QString &text);
    void WriteInt(const QString &key, int value);
    void WriteFlag(const QString &key, bool value) { WriteInt(key, value ? 1 : 0); }
    void WriteDouble(const QString &key, double value);

private:
    IniDocument &document_;
    QString section_;
};
