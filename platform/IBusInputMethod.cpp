#include "platform/IBusInputMethod.h"

#include "platform/IBusAddress.h"
#include "platform/IBusEngineChoice.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.IBus");
const QString kPath = QStringLiteral("/org/freedesktop/IBus");
const QString kInterface = QStringLiteral("org.freedesktop.IBus");
// The daemon's settings service, which keeps the learner's preferences ("general" section).
const QString kSettingsService = QStringLiteral("org.freedesktop.IBus.Config");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/IBus/Config");

// The daemon answers the engine in use with an error of its own ("Failed") while no engine
// is in use; any other error means no daemon answered.
bool DaemonAnswered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage || QDBusError(reply).type() == QDBusError::Failed;
}

// The settings of a reply, read only when they have the shape the settings service sends:
// the bus library stops the program when a value is read as a type it is not.
QVariantMap SettingsOf(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().first();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto settings = value.value<QDBusArgument>();
    return settings.currentSignature() == QStringLiteral("a{sv}") ? qdbus_cast<QVariantMap>(settings) : QVariantMap();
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
    Send(request, kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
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
    if (request.open ? inUse.IsJapanese() : inUse.IsKeyboard()) {
        request.done(true);
        return;
    }
    Send(request, kSettingsService, kSettingsPath, kSettingsService, QStringLiteral("GetValues"), {QStringLiteral("general")},
         [this, request](const QDBusMessage &settings) { OnSettings(request, settings); });
}

// Without the settings service (a daemon run without it) there is no order of the learner's.
void IBusInputMethod::OnSettings(const Request &request, const QDBusMessage &reply)
{
    const QStringList order = IBusEngineChoice::LearnersOrder(SettingsOf(reply));
    Send(request, kService, kPath, kInterface, QStringLiteral("ListEngines"), {},
         [this, request, order](const QDBusMessage &list) { OnEngineList(request, order, list); });
}

void IBusInputMethod::OnEngineList(const Request &request, const QStringList &order, const QDBusMessage &reply)
{
    const QString engine =
        reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? IBusEngineChoice::Choose(request.open, IBusEngine::ListFromDBus(reply.arguments().first()), order)
            : QString();
    if (engine.isEmpty()) {
        request.done(false);
        return;
    }
    SwitchTo(request, engine);
}

void IBusInputMethod::SwitchTo(const Request &request, const QString &engine)
{
    Send(request, kService, kPath, kInterface, QStringLiteral("SetGlobalEngine"), {engine}, [request](const QDBusMessage &reply) {
        request.done(reply.type() == QDBusMessage::ReplyMessage);
    });
}

void IBusInputMethod::Send(const Request &request, const QString &service, const QString &path, const QString &interface,
                           const QString &method, const QVariantList &arguments,
                           const std::function<void(const QDBusMessage &)> &onReply)
{
    if (!request.stillWanted()) {
        request.done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    bus_.Call(request.address, call, this, onReply);
}
