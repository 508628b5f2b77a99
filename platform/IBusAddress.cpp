#include "platform/IBusAddress.h"

#include "platform/SmallLocalFile.h"

#include <QDir>
#include <QList>
#include <QtGlobal>

namespace {

// The daemon's file holds a few short lines; anything larger is not its file.
constexpr qint64 kMaxAddressFileBytes = 64 * 1024;

// The bytes of the file at path when it is a small regular file; empty for anything else
// (a FIFO, a device, a folder), which is never waited on.
QByteArray ReadSmallFile(const QString &path, qint64 maxBytes)
{
    return SmallLocalFile::Read(path, maxBytes, SmallLocalFile::Links::Follow).bytes;
}

} // namespace

QString IBusAddress::Find()
{
    const QString announced = qEnvironmentVariable("IBUS_ADDRESS");
    if (!announced.isEmpty())
        return announced;
    const QString path = AddressFilePath(ConfigFolder(), MachineId(), qEnvironmentVariable("DISPLAY"));
    if (path.isEmpty())
        return QString();
    return FromFileText(ReadSmallFile(path, kMaxAddressFileBytes));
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
        const QString id = QString::fromLatin1(ReadSmallFile(QString::fromLatin1(path), 1024).trimmed());
        if (!id.isEmpty())
            return id;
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
