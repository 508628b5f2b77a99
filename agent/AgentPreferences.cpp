#include "agent/AgentPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kCharacterKey = QStringLiteral("character");
const QString kRateKey = QStringLiteral("rate");
const QString kBalloonKey = QStringLiteral("balloon");

} // namespace

QString AgentPreferences::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orvane Labs/ZelAgent.conf");
}

AgentPreferences AgentPreferences::Load(const QString &path)
{
    AgentPreferences preferences;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return preferences;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        bool ok = false;
        if (key == kCharacterKey) {
            preferences.characterId = value;
        } else if (key == kRateKey) {
            const int rate = value.toInt(&ok);
            if (ok)
                preferences.rate = rate;
        } else if (key == kBalloonKey) {
            const int balloon = value.toInt(&ok);
            if (ok)
                preferences.balloon = balloon != 0;
        }
    }
    return preferences;
}

bool AgentPreferences::Save(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Line breaks in a value would start a new key: an id never holds one, but keep it so.
    QString id = characterId;
    id.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    const QString text = kCharacterKey + QLatin1Char('=') + id + QLatin1Char('\n') + kRateKey + QLatin1Char('=')
        + QString::number(rate) + QLatin1Char('\n') + kBalloonKey + QLatin1Char('=')
        + QString::number(balloon ? 1 : 0) + QLatin1Char('\n');
    file.write(text.toUtf8());
    return file.commit();
}
