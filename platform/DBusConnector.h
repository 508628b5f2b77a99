#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QList>
#include <QString>

#include <mutex>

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

    // From any thread: ends the library's wait for the connection under way, if any, by
    // ending the socket it opened for it: the library then finds the bus gone and returns.
    // A bus that answered the probe and fell silent before the library's own greeting
    // would otherwise hold the library without a limit, and with it the program's end,
    // which waits for the library's thread. No connection is begun after it.
    void Abandon();

signals:
    // connection is not connected when the bus could not be reached or did not answer.
    void Connected(quint64 attempt, const QDBusConnection &connection);

private:
    // False when the connection is not to be begun: the connector was abandoned.
    bool BeginConnecting(const QString &address);
    void EndConnecting();

    std::mutex mutex_;
    bool abandoned_ = false;
    // The address being connected to, and the sockets to it that were there before.
    QString connecting_;
    QList<int> socketsBefore_;
};
