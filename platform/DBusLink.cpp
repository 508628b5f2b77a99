#include "platform/DBusLink.h"

#include "platform/DBusConnector.h"

#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <atomic>
#include <utility>

namespace {

// Connections of the library are shared by name: each link takes a name of its own.
QString UniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zel7-input-method-%1").arg(++counter);
}

QDBusMessage Unanswered(const QDBusMessage &call)
{
    return call.createErrorReply(QDBusError::Disconnected, QString());
}

} // namespace

DBusLink::DBusLink() : name_(UniqueConnectionName()), thread_(new QThread), connector_(new DBusConnector)
{
    thread_->setObjectName(QStringLiteral("input-method bus"));
    connector_->moveToThread(thread_);
    connect(connector_, &DBusConnector::Connected, this, &DBusLink::OnConnected);
    thread_->start();
}

DBusLink::~DBusLink()
{
    QMetaObject::invokeMethod(connector_, [connector = connector_, name = name_] { connector->Disconnect(name); });
    // A connection under way is given up: the link will send nothing more.
    connector_->Abandon();
    thread_->quit();
    // The library may have opened its socket only after the first try to end it.
    if (!thread_->wait(DBusConnector::kProbeTimeoutMs)) {
        connector_->Abandon();
        // A thread held still is left to end with the program: waiting for it would hold
        // the window.
        if (!thread_->wait(DBusConnector::kProbeTimeoutMs)) {
            connector_->disconnect(this);
            return;
        }
    }
    delete connector_;
    delete thread_;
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
    call.setAutoStartService(false);
    if (address.isEmpty()) {
        onReply(Unanswered(call));
        return;
    }
    if (address != address_ || (connection_ && !connection_->isConnected()))
        Connect(address);
    if (connection_)
        Send(*connection_, call, context, onReply);
    else
        waiting_.append({call, context, onReply});
}

void DBusLink::Connect(const QString &address)
{
    FailWaiting();
    connection_.reset();
    address_ = address;
    const quint64 attempt = ++attempt_;
    QMetaObject::invokeMethod(connector_, [connector = connector_, attempt, address, name = name_] {
        connector->Connect(attempt, address, name);
    });
    QTimer::singleShot(kConnectTimeoutMs, this, [this, attempt] { GiveUp(attempt); });
}

void DBusLink::OnConnected(quint64 attempt, const QDBusConnection &connection)
{
    if (attempt != attempt_)
        return;
    if (!connection.isConnected()) {
        GiveUp(attempt);
        return;
    }
    connection_ = connection;
    for (const WaitingCall &waiting : std::exchange(waiting_, {}))
        if (waiting.context)
            Send(connection, waiting.call, waiting.context, waiting.onReply);
}

// The next call tries again (a framework may start after the program); a connection that
// comes after all is not taken.
void DBusLink::GiveUp(quint64 attempt)
{
    if (attempt != attempt_ || connection_)
        return;
    ++attempt_;
    address_.clear();
    FailWaiting();
}

void DBusLink::FailWaiting()
{
    for (const WaitingCall &waiting : std::exchange(waiting_, {}))
        if (waiting.context)
            waiting.onReply(Unanswered(waiting.call));
}

void DBusLink::Send(const QDBusConnection &connection, const QDBusMessage &call, QObject *context,
                    const std::function<void(const QDBusMessage &reply)> &onReply)
{
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kReplyTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [onReply](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        onReply(done->reply());
    });
}
