#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DBusConnector;
class QThread;

// A private connection of this program to one message bus, for the calls that switch the
// input method. The bus's address may change while the program runs (an input-method daemon
// that restarts listens at a new address), so each call names the address it is meant for:
// the connection is made at the first call and made again when the address changed or the
// bus went away. Nothing here waits on the window's thread: the connection is made on a
// thread of the link's own (DBusConnector), calls wait for it in a queue, and a bus that
// cannot be reached, or does not answer in time, is silent: the waiting calls' replies are
// errors.
class DBusLink : public QObject
{
public:
    // How long a call may wait for its answer. The window never waits on it: calls are
    // asynchronous, and this only bounds how long an unanswered one stays pending.
    static constexpr int kReplyTimeoutMs = 3000;
    // How long calls wait for the connection before they end unanswered.
    static constexpr int kConnectTimeoutMs = 3000;

    DBusLink();
    ~DBusLink() override;
    DBusLink(const DBusLink &) = delete;
    DBusLink &operator=(const DBusLink &) = delete;

    // Sends call to the bus at address without letting the bus start a program to take it
    // (a framework the learner does not run is not started by us), and hands the reply to
    // onReply on context's thread; with no address, onReply gets an error at once.
    void Call(const QString &address, QDBusMessage call, QObject *context,
              const std::function<void(const QDBusMessage &reply)> &onReply);

    // The session bus as the desktop announces it: $DBUS_SESSION_BUS_ADDRESS, else the bus
    // socket in the runtime folder; empty when there is neither. The bus library's own last
    // resort would start a bus of its own for us, which is never wanted here.
    static QString SessionBusAddress();

private:
    struct WaitingCall
    {
        QDBusMessage call;
        QPointer<QObject> context;
        std::function<void(const QDBusMessage &reply)> onReply;
    };

    void Connect(const QString &address);
    void OnConnected(quint64 attempt, const QDBusConnection &connection);
    void GiveUp(quint64 attempt);
    void FailWaiting();
    static void Send(const QDBusConnection &connection, const QDBusMessage &call, QObject *context,
                     const std::function<void(const QDBusMessage &reply)> &onReply);

    const QString name_;
    QThread *thread_;
    DBusConnector *connector_;
    QString address_; // connected or being connected to; empty for neither
    std::optional<QDBusConnection> connection_;
    quint64 attempt_ = 0;
    QList<WaitingCall> waiting_;
};
