/*
 * Keeps settings in one ini file per company and application under the user's generic
 * configuration folder, using sections and keys as given. Reads unquote the stored text. Integers
 * must be whole 32-bit decimals, and anything else gives the default. Texts longer than 1023 units
 * read as absent. Writes store the text through QuoteExact, so its ends survive. Sub-sections are
 * sections named "parent\name", which can be listed and removed.
 */
#include "settings/CRegistryStore.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <QDir>
#include <QStandardPaths>

#include <limits>
#include <optional>

namespace {

// The longest text a read gives back; longer values read as absent.
constexpr qsizetype kMaxTextUnits = 1023;

// A 32-bit value as stored: signed decimal, or unsigned up to 0xFFFFFFFF taken modulo 2^32.
std::optional<int> ParseStoredInt(const QString &text)
{
    bool ok = false;
    // Base 10 and the whole text: "12abc" fails here, unlike the leading-number reading of
    // CIniFileStore.
    qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<int>::min() || number > qlonglong(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // Example: "4294967295" becomes the unsigned 0xFFFFFFFF, which is int -1. "-5" stays -5.
    // "4294967296" is above the limit and gives nothing.
    return int(quint32(number));
}

} // namespace

namespace {

QString RegistryFilePath(const QString &company, const QString &application)
{
    QString configRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString folder = configRoot + u'/' + company;
    // The constructor passes this QString exception on when there is no configuration location or
    // the company folder cannot be created.
    if (configRoot.isEmpty() || !QDir().mkpath(folder))
        throw QStringLiteral("root-key not exist");
    // Example: company "C" and application "App" give "<config>/C/App.ini".
    return folder + u'/' + application + QStringLiteral(".ini");
}

} // namespace

CRegistryStore::CRegistryStore(const QString &company, const QString &application)
    : file_(RegistryFilePath(company, application))
{
}

std::optional<QString> CRegistryStore::StoredText(const QString &section, const QString &key) const
{
    if (!IniText::IsWritableSection(section) || !IniText::IsWritableKey(key))
        return std::nullopt;
    std::optional<QString> raw = file_.Value(section, key);
    if (!raw)
        return std::nullopt;
    return IniText::Unquote(*raw);
}

int CRegistryStore::ReadInt(const QString &section, const QString &key, int defaultValue) const
{
    std::optional<QString> text = StoredText(section, key);
    if (!text)
        return defaultValue;
    // Text that is not a valid 32-bit number gives defaultValue, the same as a missing key.
    return ParseStoredInt(*text).value_or(defaultValue);
}

bool CRegistryStore::WriteInt(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

QString CRegistryStore::GetString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString out;
    ReadString(section, key, defaultValue, out);
    return out;
}

bool CRegistryStore::ReadString(const QString &section, const QString &key, const QString &defaultValue,
                                QString &out) const
{
    std::optional<QString> text = StoredText(section, key);
    // An over-long text is not cut: it gives the default and false, just like a missing key.
    if (!text || text->size() > kMaxTextUnits) {
        out = defaultValue;
        return false;
    }
    out = *text;
    return true;
}

bool CRegistryStore::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!IniText::IsWritableSection(section) || !IniText::IsWritableKey(key))
        return false;
    return file_.SetValue(section, key, IniText::QuoteExact(IniText::OneLineValue(value)));
}

QStringList CRegistryStore::ListSubSections(const QString &parent) const
{
    const QString prefix = parent + u'\\';
    QStringList names;
    // The prefix match ignores case, so "Parent\x" and "PARENT\x" both count as children.
    for (const QString &section : file_.SectionNames()) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString name = section.mid(prefix.size());
        // Only direct children are listed: "P\a\b" gives "a\b", which holds a backslash and is
        // skipped. Names that differ only by case appear once, under the first spelling found.
        if (!name.isEmpty() && !name.contains(u'\\') && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool CRegistryStore::DeleteSubSection(const QString &parent, const QString &name)
{
    // The section is named by joining parent and name with a backslash, as ListSubSections splits
    // them.
    return file_.RemoveSection(parent + u'\\' + name);
}
