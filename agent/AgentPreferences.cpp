/*
 * Reads and writes the agent's own preferences (character id, speech rate, balloon on or off) in
 * one section of an ini file. Load starts from the struct defaults and replaces only the values it
 * can read. Save creates the folder, writes all three keys and reports whether the file was saved.
 */
#include "agent/AgentPreferences.h"

#include "platform/IniFile.h"
#include "platform/IniText.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("Character");
const QString kCharacterKey = QStringLiteral("character");
const QString kRateKey = QStringLiteral("rate");
const QString kBalloonKey = QStringLiteral("balloon");

// The value is kept unless the trimmed text parses as an integer in the C locale, so a missing or
// malformed key keeps its default.
void ReadInt(const IniFile &file, const QString &key, int &value)
{
    bool ok = false;
    const int read = QLocale::c().toInt(file.Document().Value(kSection, key).value_or(QString()).trimmed(), &ok);
    if (ok)
        value = read;
}

} // namespace

QString AgentPreferences::DefaultPath()
{
    // The file lives in the generic writable config location returned by QStandardPaths.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orvane Labs/ZelAgent.ini");
}

AgentPreferences AgentPreferences::Load(const QString &path)
{
    AgentPreferences preferences;
    const IniFile file(path);
    preferences.characterId = file.Document().Value(kSection, kCharacterKey).value_or(QString());
    ReadInt(file, kRateKey, preferences.rate);
    // The balloon flag is stored as an integer, and any nonzero value means on.
    int balloon = preferences.balloon ? 1 : 0;
    ReadInt(file, kBalloonKey, balloon);
    preferences.balloon = balloon != 0;
    return preferences;
}

bool AgentPreferences::Save(const QString &path) const
{
    // The folder is created first, so the first save on a new system does not fail for a missing
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile file(path);
    file.Document().SetValue(kSection, kCharacterKey, IniText::OneLineValue(characterId));
    file.Document().SetValue(kSection, kRateKey, QString::number(rate));
    file.Document().SetValue(kSection, kBalloonKey, QString::number(balloon ? 1 : 0));
    return file.Save();
}
