#include "platform/IniDocument.h"

#include "platform/IniText.h"

#include <QStringList>

namespace {

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::Parse(const QString &text)
{
    IniDocument document;
    QStringList rows = text.split(u'\n');
    // A final line break ends the last line; it does not begin another.
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();
    for (QString &row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        document.lines_.push_back(ParseLine(row));
    }
    return document;
}

IniDocument::Line IniDocument::ParseLine(const QString &text)
{
    Line line;
    line.text = text;
    // A line ending in "\r\r\n" (a file passed through a tool that added a CR) keeps a
    // CR after its line end is taken off; it belongs to the line end, not to the value.
    QString content = text;
    while (content.endsWith(u'\r'))
        content.chop(1);
    QString trimmed = IniText::TrimName(content);
    if (trimmed.startsWith(u';'))
        return line;
    if (trimmed.startsWith(u'[')) {
        qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = IniText::TrimName(trimmed.mid(1, close - 1));
        }
        return line;
    }
    qsizetype equals = trimmed.indexOf(u'=');
    if (equals > 0) {
        line.kind = LineKind::Entry;
        line.name = IniText::TrimName(trimmed.left(equals));
        line.value = IniText::TrimName(trimmed.mid(equals + 1));
    }
    return line;
}

IniDocument::Line IniDocument::EntryLine(const QString &key, const QString &value)
{
    Line line;
    line.kind = LineKind::Entry;
    line.name = IniText::TrimName(key);
    line.value = value;
    line.text = line.name + u'=' + value;
    return line;
}

QString IniDocument::ToText() const
{
    QString text;
    for (const Line &line : lines_) {
        text += line.text;
        // A line whose own text ends in CR gets "\r\n", whose CR the reader takes off
        // again, so the line reads back byte for byte.
        text += line.text.endsWith(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    return text;
}

int IniDocument::FindSection(const QString &section) const
{
    QString name = IniText::TrimName(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, name))
            return int(i);
    }
    return -1;
}

int IniDocument::SectionEnd(int header) const
{
    size_t i = size_t(header) + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section)
        ++i;
    return int(i);
}

int IniDocument::FindEntry(int header, const QString &key) const
{
    QString name = IniText::TrimName(key);
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (lines_[size_t(i)].kind == LineKind::Entry && SameName(lines_[size_t(i)].name, name))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::Value(const QString &section, const QString &key) const
{
    int header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    int entry = FindEntry(header, key);
    if (entry < 0)
        return std::nullopt;
    return lines_[size_t(entry)].value;
}

std::vector<QString> IniDocument::SectionNames() const
{
    std::vector<QString> names;
    for (const Line &line : lines_)
        if (line.kind == LineKind::Section)
            names.push_back(line.name);
    return names;
}

void IniDocument::RemoveSection(const QString &section)
{
    for (int header = FindSection(section); header >= 0; header = FindSection(section))
        lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
}

void IniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    int header = FindSection(section);
    if (header < 0) {
        Line sectionLine;
        sectionLine.kind = LineKind::Section;
        sectionLine.name = IniText::TrimName(section);
        sectionLine.text = u'[' + sectionLine.name + u']';
        lines_.push_back(sectionLine);
        lines_.push_back(EntryLine(key, value));
        return;
    }
    int entry = FindEntry(header, key);
    if (entry >= 0) {
        // An entry that holds the value already keeps its text; otherwise the key keeps
        // the spelling it has in the file.
        if (lines_[size_t(entry)].value != value)
            lines_[size_t(entry)] = EntryLine(lines_[size_t(entry)].name, value);
        return;
    }
    // After the section's last entry, so comments and blank lines that close the section
    // stay where they were.
    int insertAt = header + 1;
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (lines_[size_t(i)].kind == LineKind::Entry)
            insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + insertAt, EntryLine(key, value));
}

void IniDocument::RemoveValue(const QString &section, const QString &key)
{
    const int header = FindSection(section);
    if (header < 0)
        return;
    for (int entry = FindEntry(header, key); entry >= 0; entry = FindEntry(header, key))
        lines_.erase(lines_.begin() + entry);
}
