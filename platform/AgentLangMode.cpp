/*
 * Reads the speech agent's language-definition file. LoadLangModes opens the file, decodes it and
 * hands its text to Parse, which turns each group of three lines into an entry, provided ParseHex
 * accepts the third line. LanguageTag maps a parsed language id to a tag through a fixed table.
 */
#include "platform/AgentLangMode.h"

#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

QString AgentLangMode::InstalledFilePath()
{
    // The path is built from the running program's folder, not from the working directory.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zel7/") + QLatin1String(kFileName);
}

bool AgentLangMode::LoadLangModes(const QString &path, QList<AgentLangMode> &list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Entries are appended, so whatever the list already held stays ahead of the file's entries.
    list.append(Parse(TextCodec::DecodeTextFile(file.readAll())));
    return true;
}

QList<AgentLangMode> AgentLangMode::Parse(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        // Removing the CR of CR LF line ends keeps a stray character out of names, mode ids and
        // the hexadecimal field.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    QList<AgentLangMode> modes;
    // Three lines an entry. An entry whose third line is not hexadecimal is skipped, and the
    // line after it starts the next entry. A name or mode id without its following lines ends
    // the file.
    for (qsizetype next = 0; next + 2 < lines.size(); next += 3) {
        if (const std::optional<int> langId = ParseHex(lines.at(next + 2)))
            modes.append(AgentLangMode { lines.at(next), lines.at(next + 1), *langId });
    }
    return modes;
}

std::optional<int> AgentLangMode::ParseHex(QStringView text)
{
    // Leading blanks are skipped and an optional sign follows, as the existing header comment on
    // this function describes.
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) {
        negative = text.at(at) == QLatin1Char('-');
        ++at;
    }
    auto digitAt = [&text](qsizetype i) -> int {
        if (i >= text.size())
            return -1;
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    // The prefix is taken only when a hexadecimal digit follows it: for "0xg" nothing is skipped,
    // the digit 0 is read, the read stops at 'x', and the result is 0.
    if (digitAt(at) == 0 && at + 1 < text.size() && (text.at(at + 1) == QLatin1Char('x') || text.at(at + 1) == QLatin1Char('X'))
        && digitAt(at + 2) >= 0)
        at += 2;
    if (digitAt(at) < 0)
        return std::nullopt;
    quint32 value = 0;
    // The read stops at the first non-hexadecimal character, so " 409 abc" gives 0x409. A ninth
    // digit pushes the high digits out of 32 bits: "100000000" gives 0.
    for (; digitAt(at) >= 0; ++at)
        value = value * 16 + quint32(digitAt(at)); // wraps like the C library's unsigned read
    // The sign is applied as unsigned negation: "-1" reads 1, becomes 0xffffffff and converts to
    // the int -1.
    return int(negative ? 0u - value : value);
}

QString AgentLangMode::LanguageTag(int langId)
{
    static const QHash<int, QString> tags {
        { 0x0409, QStringLiteral("en-us") }, { 0x0809, QStringLiteral("en-gb") }, { 0x0c09, QStringLiteral("en") },
        { 0x1009, QStringLiteral("en") },    { 0x1409, QStringLiteral("en") },    { 0x0411, QStringLiteral("ja") },
        { 0x0407, QStringLiteral("de") },    { 0x040c, QStringLiteral("fr-fr") }, { 0x0c0c, QStringLiteral("fr") },
        { 0x0410, QStringLiteral("it") },    { 0x040a, QStringLiteral("es") },    { 0x0c0a, QStringLiteral("es") },
        { 0x080a, QStringLiteral("es-419") }, { 0x0416, QStringLiteral("pt-br") }, { 0x0816, QStringLiteral("pt") },
        { 0x0413, QStringLiteral("nl") },    { 0x041d, QStringLiteral("sv") },    { 0x0414, QStringLiteral("nb") },
        { 0x0406, QStringLiteral("da") },    { 0x040b, QStringLiteral("fi") },    { 0x0415, QStringLiteral("pl") },
        { 0x0405, QStringLiteral("cs") },    { 0x040e, QStringLiteral("hu") },    { 0x0419, QStringLiteral("ru") },
        { 0x0408, QStringLiteral("el") },    { 0x041f, QStringLiteral("tr") },    { 0x0412, QStringLiteral("ko") },
        { 0x0804, QStringLiteral("cmn") },   { 0x0404, QStringLiteral("cmn") },   { 0x0c04, QStringLiteral("yue") },
        { 0x0401, QStringLiteral("ar") },    { 0x040d, QStringLiteral("he") },    { 0x041e, QStringLiteral("th") },
        { 0x042a, QStringLiteral("vi") },    { 0x0421, QStringLiteral("id") },    { 0x0439, QStringLiteral("hi") },
    };
    // Only the low 16 bits are looked up, so 0x10409 gives the same tag as 0x409. An id not in the
    // table gives an empty string.
    return tags.value(langId & 0xffff);
}
