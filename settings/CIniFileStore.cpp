/*
 * Keeps values in one fixed section of an ini file through an IniBatch. Each (section, key) pair
 * is joined into one ini key. Reads are skipped, and writes refused, when IniText rejects that
 * section or key. ReadInt goes through GetString with a marker text as the default: the marker, or
 * a stored "default", means absent. Otherwise the leading number of the text is taken.
 */
#include "settings/CIniFileStore.h"

#include "platform/LeadingNumber.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <algorithm>
#include <limits>

namespace {

// The reader's buffer holds 1024 units with the terminating NUL.
constexpr qsizetype kMaxTextUnits = 1023;

// Because this text is the absence marker, a key whose stored text is exactly "default" reads as
// absent too.
const QString kIntAbsentMarker = QStringLiteral("default");

} // namespace

CIniFileStore::CIniFileStore(QString filePath, QString fileSection)
    : file_(std::move(filePath))
    , fileSection_(std::move(fileSection))
{
}

QString CIniFileStore::JoinKey(const QString &section, const QString &key)
{
    if (section.isEmpty())
        return key;
    if (key.isEmpty())
        return section;
    // Example: section "settings\1" and key "Font" give the ini key "settings\1\Font".
    return section + u'\\' + key;
}

int CIniFileStore::ReadInt(const QString &section, const QString &key, int defaultValue) const
{
    QString text = GetString(section, key, kIntAbsentMarker);
    return text == kIntAbsentMarker ? defaultValue : LeadingInt(text);
}

bool CIniFileStore::WriteInt(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

QString CIniFileStore::GetString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString out;
    ReadString(section, key, defaultValue, out);
    return out;
}

bool CIniFileStore::ReadString(const QString &section, const QString &key, const QString &defaultValue,
                               QString &out) const
{
    QString iniKey = JoinKey(section, key);
    std::optional<QString> raw;
    // A section or key that IniText rejects is not looked up, so it reads as absent and gives the
    // default.
    if (IniText::IsWritableSection(fileSection_) && IniText::IsWritableKey(iniKey))
        raw = file_.Value(fileSection_, iniKey);
    // Truncation to 1023 units applies to the default as well. The method then returns true in
    // every case.
    out = (raw ? IniText::Unquote(*raw) : defaultValue).left(kMaxTextUnits);
    return true;
}

bool CIniFileStore::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString iniKey = JoinKey(section, key);
    if (!IniText::IsWritableSection(fileSection_) || !IniText::IsWritableKey(iniKey))
        return false;
    // The value is stored unquoted, so spaces at its ends may not survive a read, which strips one
    // pair of quotes.
    return file_.SetValue(fileSection_, iniKey, IniText::OneLineValue(value));
}
