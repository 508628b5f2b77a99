#include "platform/IBusAddress.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtGlobal>

QString IBusAddress::Find()
{
    const QString announced = qEnvironmentVariable("IBUS_ADDRESS");
    if (!announced.isEmpty())
        return announced;
    const QString path = AddressFilePath(ConfigFolder(), MachineId(), qEnvironmentVariable("DISPLAY"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return FromFileText(file.readAll());
}

QString IBusAddress::AddressFilePath(const QString &configFolder, const QString &machineId, const QString &display)
{
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    if (configFolder.isEmpty() || machineId.isEmpty() || colon < 0)
        return QString();
    const QString host = colon == 0 ? QStringLiteral("unix") : display.left(colon);
    // The screen after the dot is not part of the name: every screen shares one daemon.
    const QString number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
    if (number.isEmpty())
        return QString();
    return QDir(configFolder).filePath(QStringLiteral("ibus/bus/%1-%2-%3").arg(machineId, host, number));
}

QString IBusAddress::FromFileText(const QByteArray &text)
{
    const QByteArray key = "IBUS_ADDRESS=";
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith(key))
            return QString::fromUtf8(trimmed.mid(key.size()));
    }
    return QString();
}

// The daemon names its file with the machine id as the bus library keeps it, looked for
// where the daemon looks first.
QString IBusAddress::MachineId()
{
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QString id = QString::fromLatin1(file.readAll().trimmed());
            if (!id.isEmpty())
                return id;
        }
    }
    return QString();
}

QString IBusAddress::ConfigFolder()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty())
        return config;
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".config"));
}
