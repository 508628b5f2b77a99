#include "platform/IniFile.h"

#include "platform/SafeFileWriter.h"
#include "platform/TextCodec.h"

#include <QFile>

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
    Read();
}

void IniFile::Read()
{
    QFile file(path_);
    exists_ = file.exists();
    if (!exists_)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        intact_ = false;
        return;
    }
    QByteArray bytes = file.readAll();
    QString text = TextCodec::DecodeTextFile(bytes);
    // A decoder stands U+FFFD in for bytes it cannot place; in a file that is not valid
    // UTF-8 that means bytes of no code page, which a rewrite would destroy. Half a
    // surrogate pair from a damaged UTF-16 file could not be written back either.
    bool undecodable = (text.contains(QChar::ReplacementCharacter) && !TextCodec::IsValidUtf8(bytes))
        || !text.isValidUtf16();
    intact_ = !text.contains(QChar(0)) && !undecodable;
    document_ = IniDocument::Parse(text);
    readText_ = document_.ToText();
}

bool IniFile::Save()
{
    if (!intact_)
        return false;
    // A file whose values are all as they were is left alone, line ends and encoding
    // included.
    QString text = document_.ToText();
    if (exists_ && text == readText_)
        return true;
    if (!SafeFileWriter::WriteFile(path_, text.toUtf8()))
        return false;
    readText_ = text;
    exists_ = true;
    return true;
}
