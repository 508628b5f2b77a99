#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Makes and drops the named bus connections of a DBusLink on a thread of its own. The bus
// library makes a connection on its own thread and keeps the thread that asked waiting,
// without a limit, for a bus that does not answer; while it waits, every other thread that
// looks up a connection of the library waits too. So the window's thread never makes,
// looks up or drops one: it only sends calls on the connection this object hands it.
class DBusConnector : public QObject
{
    Q_OBJECT

public:
    // How long a bus may take to answer the probe before it counts as not answering.
    static constexpr int kProbeTimeoutMs = 1000;

    // Connects to the bus at address under name, after dropping what name held, when the bus
    // answers the probe (DBusProbe); Connected tells the outcome with attempt.
    void Connect(quint64 attempt, const QString &address, const QString &name);
    void Disconnect(const QString &name);

signals:
    // connection is not connected when the bus could not be reached or did not answer.
    void Connected(quint64 attempt, const QDBusConnection &connection);
};
