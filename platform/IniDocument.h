#pragma once

#include <QString>
#include <optional>
#include <vector>

// The text of an ini file as lines, looked up and changed the way the Windows profile
// functions do it: section and key names are compared without regard to case and with
// spaces and tabs at both ends ignored, the first section and the first key of a name win,
// a line starting with ';' is a comment. Lines that are not changed keep their exact text,
// so rewriting a file someone edited by hand keeps its comments and layout.
class IniDocument
{
public:
    static IniDocument Parse(const QString &text);
    QString ToText() const;

    // The value as it stands after '=', spaces and tabs at both ends removed; nothing when
    // the section or the key is absent.
    std::optional<QString> Value(const QString &section, const QString &key) const;

    // Replaces the first entry of the key, or adds it after the section's last entry, or
    // adds the section at the end. The caller has checked the names and the value
    // (IniText), so that what it writes reads back as the same entry.
    void SetValue(const QString &section, const QString &key, const QString &value);
    // Takes every entry of the key out of the section that lookups read, so the key reads
    // as absent; other lines keep their text.
    void RemoveValue(const QString &section, const QString &key);

    // The section names as written, in file order.
    std::vector<QString> SectionNames() const;
    // Removes the section with its lines (every section of that name).
    void RemoveSection(const QString &section);

private:
    enum class LineKind { Other, Section, Entry };
    struct Line
    {
        LineKind kind = LineKind::Other;
        QString name;  // section name or key, trimmed
        QString value; // entries only, trimmed
        QString text;  // the line as written
    };

    static Line ParseLine(const QString &text);
    static Line EntryLine(const QString &key, const QString &value);
    int FindSection(const QString &section) const;
    int SectionEnd(int header) const;
    int FindEntry(int header, const QString &key) const;

    std::vector<Line> lines_;
};
