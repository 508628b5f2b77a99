/*
 * Asks fcitx5's controller on the session bus to activate or deactivate the input method, through
 * this object's own DBusLink.
 */
#include "platform/Fcitx5InputMethod.h"

#include <QDBusMessage>

Fcitx5InputMethod::Fcitx5InputMethod(QObject *parent) : QObject(parent) {}

void Fcitx5InputMethod::Switch(bool open, const std::function<void(bool reached)> &done)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"), QStringLiteral("org.fcitx.Fcitx.Controller1"),
        open ? QStringLiteral("Activate") : QStringLiteral("Deactivate"));
    // Only a method return counts as reached; an error reply, including the one for no address,
    // gives false.
    bus_.Call(DBusLink::SessionBusAddress(), call, this,
              [done](const QDBusMessage &reply) { done(reply.type() == QDBusMessage::ReplyMessage); });
}
