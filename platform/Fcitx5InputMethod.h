#pragma once

#include "platform/DBusLink.h"

#include <QObject>

#include <functional>

// fcitx5, reached through its controller on the session bus: Activate and Deactivate turn
// the input method of the input context that has the focus on and off, which is this
// program's focused window when it asks on a focus change.
class Fcitx5InputMethod : public QObject
{
public:
    explicit Fcitx5InputMethod(QObject *parent = nullptr);

    // Turns the input method on (open) or off; done learns whether fcitx5 took the request
    // (false when it does not run).
    void Switch(bool open, const std::function<void(bool reached)> &done);

private:
    DBusLink bus_;
};
