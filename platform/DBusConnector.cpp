#include "platform/DBusConnector.h"

#include "platform/DBusProbe.h"

void DBusConnector::Connect(quint64 attempt, const QString &address, const QString &name)
{
    Disconnect(name);
    if (!DBusProbe::Answers(address, kProbeTimeoutMs)) {
        emit Connected(attempt, QDBusConnection(QString()));
        return;
    }
    emit Connected(attempt, QDBusConnection::connectToBus(address, name));
}

void DBusConnector::Disconnect(const QString &name)
{
    QDBusConnection::disconnectFromBus(name);
}
