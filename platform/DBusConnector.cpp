/*
 * Connect runs probe, connection and signal in order and emits Connected once on each path;
 * BeginConnecting and EndConnecting bracket the library's blocking call so Abandon, from another
 * thread under the same mutex, knows which address to cut.
 */
#include "platform/DBusConnector.h"

#include "platform/DBusProbe.h"

#include <sys/socket.h>

void DBusConnector::Connect(quint64 attempt, const QString &address, const QString &name)
{
    Disconnect(name);
    if (!DBusProbe::Answers(address, kProbeTimeoutMs)) {
        emit Connected(attempt, QDBusConnection(QString()));
        return;
    }
    if (!BeginConnecting(address)) {
        emit Connected(attempt, QDBusConnection(QString()));
        return;
    }
    const QDBusConnection connection = QDBusConnection::connectToBus(address, name);
    EndConnecting();
    emit Connected(attempt, connection);
}

bool DBusConnector::BeginConnecting(const QString &address)
{
    const std::lock_guard lock(mutex_);
    if (abandoned_)
        return false;
    connecting_ = address;
    // Recording the sockets already open to the address lets Abandon shut only the one the library
    // opens now.
    socketsBefore_ = DBusProbe::SocketsTo(address);
    return true;
}

void DBusConnector::EndConnecting()
{
    const std::lock_guard lock(mutex_);
    connecting_.clear();
}

void DBusConnector::Abandon()
{
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    // With no connection under way, abandoned_ alone stops later ones.
    if (connecting_.isEmpty())
        return;
    for (int fd : DBusProbe::SocketsTo(connecting_)) {
        if (!socketsBefore_.contains(fd))
            ::shutdown(fd, SHUT_RDWR);
    }
}

void DBusConnector::Disconnect(const QString &name)
{
    QDBusConnection::disconnectFromBus(name);
}
