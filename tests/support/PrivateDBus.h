#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

// A message bus of the test's own (dbus-daemon), so that no desktop's session bus or input
// method is touched. The bus starts a program for a service name on a call that asks for
// it only where the test named one in startable (service name, command line).
class PrivateDBus
{
public:
    explicit PrivateDBus(const QList<QPair<QString, QString>> &startable = {})
    {
        QDir(folder_.path()).mkpath(QStringLiteral("services"));
        for (const auto &[service, command] : startable) {
            QFile file(QDir(ServiceFolder()).filePath(service + QStringLiteral(".service")));
            if (file.open(QIODevice::WriteOnly))
                file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(service, command).toUtf8());
        }
        QFile config(folder_.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                    "<servicedir>%2</servicedir><policy context=\"default\">"
                                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                    "<allow own=\"*\"/></policy></busconfig>\n")
                         .arg(folder_.path(), ServiceFolder())
                         .toUtf8());
        config.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                       QStringLiteral("--nofork")});
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }

    ~PrivateDBus()
    {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    QString Address() const { return address_; }

private:
    QString ServiceFolder() const { return folder_.filePath(QStringLiteral("services")); }

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};
