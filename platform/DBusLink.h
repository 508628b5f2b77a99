#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// A private connection of this program to one message bus, for the calls that switch the
// input method. The bus's address may change while the program runs (an input-method daemon
// that restarts listens at a new address), so each call names the address it is meant for:
// the connection is made at the first call and made again when the address changed or the
// bus went away. A bus that cannot be reached is silent: the call's reply is an error.
class DBusLink
{
public:
    // How long a call may wait for its answer. The window never waits on it: calls are
    // asynchronous, and this only bounds how long an unanswered one stays pending.
    static constexpr int kReplyTimeoutMs = 3000;

    DBusLink();
    ~DBusLink();
    DBusLink(const DBusLink &) = delete;
    DBusLink &operator=(const DBusLink &) = delete;

    // Sends call to the bus at address without letting the bus start a program to take it
    // (a framework the learner does not run is not started by us), and hands the reply to
    // onReply on context's thread; with no bus at address, onReply gets an error at once.
    void Call(const QString &address, QDBusMessage call, QObject *context,
              const std::function<void(const QDBusMessage &reply)> &onReply);

    // The session bus as the desktop announces it: $DBUS_SESSION_BUS_ADDRESS, else the bus
    // socket in the runtime folder; empty when there is neither. The bus library's own last
    // resort would start a bus of its own for us, which is never wanted here.
    static QString SessionBusAddress();

private:
    std::optional<QDBusConnection> ConnectionTo(const QString &address);
    void Drop();

    const QString name_;
    QString address_;
};
