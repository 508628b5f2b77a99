#pragma once

#include "platform/IniDocument.h"

#include <QString>

// Typed values of one section of a template file, read as the Windows profile functions
// read them: a text keeps at most 1023 units with one pair of enclosing quotes removed, an
// integer is the leading decimal number of its text, and decimals are read in the C
// locale whatever the learner's locale is.
class TemplateIniReader
{
public:
    TemplateIniReader(const IniDocument &document, QString section);

    bool Has(const QString &key) const;
    QString ReadString(const QString &key, const QString &defaultValue = QString()) const;
    int ReadInt(const QString &key, int defaultValue) const;
    bool ReadFlag(const QString &key) const { return ReadInt(key, 0) != 0; }
    double ReadDouble(const QString &key, double defaultValue) const;

    // The same, brought into [min, max] (the default is not). A decimal that is no finite
    // number (an overflow such as 1e999) gives the default.
    int ReadInt(const QString &key, int defaultValue, int min, int max) const;
    double ReadDouble(const QString &key, double defaultValue, double min, double max) const;

private:
    const IniDocument &document_;
    QString section_;
};
