#include "platform/DBusLink.h"

#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QtGlobal>

#include <atomic>

namespace {

// Connections of the library are shared by name: each link takes a name of its own.
QString UniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zel7-input-method-%1").arg(++counter);
}

} // namespace

DBusLink::DBusLink() : name_(UniqueConnectionName()) {}

DBusLink::~DBusLink()
{
    Drop();
}

QString DBusLink::SessionBusAddress()
{
    const QString announced = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!announced.isEmpty())
        return announced;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    const QString socket = QDir(runtime).filePath(QStringLiteral("bus"));
    return QFile::exists(socket) ? QStringLiteral("unix:path=") + socket : QString();
}

void DBusLink::Call(const QString &address, QDBusMessage call, QObject *context,
                    const std::function<void(const QDBusMessage &reply)> &onReply)
{
    const std::optional<QDBusConnection> connection = ConnectionTo(address);
    if (!connection) {
        onReply(call.createErrorReply(QDBusError::Disconnected, QString()));
        return;
    }
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(connection->asyncCall(call, kReplyTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [onReply](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        onReply(done->reply());
    });
}

std::optional<QDBusConnection> DBusLink::ConnectionTo(const QString &address)
{
    if (address.isEmpty())
        return std::nullopt;
    if (address != address_ || !QDBusConnection(name_).isConnected()) {
        Drop();
        address_ = address;
        const QDBusConnection made = QDBusConnection::connectToBus(address, name_);
        if (!made.isConnected()) {
            Drop();
            return std::nullopt;
        }
    }
    return QDBusConnection(name_);
}

void DBusLink::Drop()
{
    if (!address_.isEmpty())
        QDBusConnection::disconnectFromBus(name_);
    address_.clear();
}
