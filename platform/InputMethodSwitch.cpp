/*
 * Sends a field's focus setting to fcitx5 first and falls back to IBus. Each request takes a
 * number from latest_, and the callbacks compare it with latest_ so that a newer request overtakes
 * an older one.
 */
#include "platform/InputMethodSwitch.h"

#include <QCoreApplication>
#include <QPointer>

InputMethodSwitch::InputMethodSwitch(QObject *parent) : QObject(parent) {}

InputMethodSwitch &InputMethodSwitch::Shared()
{
    // Owned by the application, so that its bus connections close before the bus library
    // is torn down.
    static QPointer<InputMethodSwitch> shared;
    // The QPointer turns null if the application deletes the object, and a new one is then made.
    if (!shared)
        shared = new InputMethodSwitch(QCoreApplication::instance());
    return *shared;
}

void InputMethodSwitch::ApplyFocusSetting(int setting)
{
    if (setting != kOpen && setting != kClosed)
        return;
    const bool open = setting == kOpen;
    const quint64 request = ++latest_;
    fcitx5_.Switch(open, [this, open, request](bool reached) {
        // When fcitx5 missed and a newer request has come since, this one ends unreached instead
        // of trying IBus.
        if (reached)
            emit Finished(true);
        else if (!IsLatest(request))
            emit Finished(false);
        else
            TryIBus(open, request);
    });
}

void InputMethodSwitch::TryIBus(bool open, quint64 request)
{
    ibus_.Switch(
        open, [this, request] { return IsLatest(request); }, [this](bool reached) { emit Finished(reached); });
}
