#pragma once

#include "platform/IniDocument.h"

#include <QString>

// One ini file on disk, read when the object is made: no cache lives beyond it, so a
// value another process wrote is seen at the next read. Files are decoded by the text
// file rule (byte-order mark, valid UTF-8, else CP932) and written as UTF-8 through a
// temporary file that replaces the old one only once it is complete.
class IniFile
{
public:
    explicit IniFile(QString path);

    const IniDocument &Document() const { return document_; }
    IniDocument &Document() { return document_; }

    // False when the file exists but cannot be read or is not text (NUL characters,
    // bytes no code page knows). Its readable lines still give their values, but it is
    // never rewritten, so nothing stored in it is lost.
    bool IsIntact() const { return intact_; }

    // Writes the document when it differs from what was read; false when the file is not
    // intact or cannot be written (its folder missing, no permission, disk full).
    bool Save();

private:
    void Read();

    QString path_;
    IniDocument document_;
    QString readText_; // the document as read, in the form it would be written
    bool exists_ = false;
    bool intact_ = true;
};
