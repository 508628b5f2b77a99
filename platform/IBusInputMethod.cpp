#include "platform/IBusInputMethod.h"

#include "platform/IBusAddress.h"

#include <QDBusError>
#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.IBus");
const QString kPath = QStringLiteral("/org/freedesktop/IBus");
const QString kInterface = QStringLiteral("org.freedesktop.IBus");

// The daemon answers the engine in use with an error of its own ("Failed") while no engine
// is in use; any other error means no daemon answered.
bool DaemonAnswered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage || QDBusError(reply).type() == QDBusError::Failed;
}

} // namespace

IBusInputMethod::IBusInputMethod(QObject *parent) : QObject(parent) {}

void IBusInputMethod::Switch(bool open, const std::function<bool()> &stillWanted,
                             const std::function<void(bool reached)> &done)
{
    const Request request{IBusAddress::Find(), open, stillWanted, done};
    if (request.address.isEmpty()) {
        done(false);
        return;
    }
    Send(request, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
         {kInterface, QStringLiteral("GlobalEngine")},
         [this, request](const QDBusMessage &reply) { OnEngineInUse(request, reply); });
}

void IBusInputMethod::OnEngineInUse(const Request &request, const QDBusMessage &reply)
{
    if (!DaemonAnswered(reply)) {
        request.done(false);
        return;
    }
    const IBusEngine inUse = reply.arguments().isEmpty() ? IBusEngine() : IBusEngine::FromDBus(reply.arguments().first());
    choice_.Notice(inUse);
    if (request.open ? inUse.IsJapanese() : inUse.IsKeyboard()) {
        request.done(true);
        return;
    }
    const QString remembered = choice_.Remembered(request.open);
    if (!remembered.isEmpty()) {
        SwitchTo(request, remembered);
        return;
    }
    Send(request, kInterface, QStringLiteral("ListEngines"), {},
         [this, request](const QDBusMessage &list) { OnEngineList(request, list); });
}

void IBusInputMethod::OnEngineList(const Request &request, const QDBusMessage &reply)
{
    const QString engine = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                               ? IBusEngineChoice::ByRank(request.open, IBusEngine::ListFromDBus(reply.arguments().first()))
                               : QString();
    if (engine.isEmpty()) {
        request.done(false);
        return;
    }
    SwitchTo(request, engine);
}

void IBusInputMethod::SwitchTo(const Request &request, const QString &engine)
{
    Send(request, kInterface, QStringLiteral("SetGlobalEngine"), {engine}, [request](const QDBusMessage &reply) {
        request.done(reply.type() == QDBusMessage::ReplyMessage);
    });
}

void IBusInputMethod::Send(const Request &request, const QString &interface, const QString &method,
                           const QVariantList &arguments, const std::function<void(const QDBusMessage &)> &onReply)
{
    if (!request.stillWanted()) {
        request.done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments);
    bus_.Call(request.address, call, this, onReply);
}
