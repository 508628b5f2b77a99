#pragma once

#include "platform/Fcitx5InputMethod.h"
#include "platform/IBusInputMethod.h"

#include <QObject>

// Turns the desktop's input method on or off as a text field gets the focus, through
// whichever framework runs: fcitx5 when its controller answers on the session bus, else
// IBus. With neither, nothing happens and nothing is said. The calls are asynchronous: the
// window never waits, and of several focus changes in a row the last one wins.
class InputMethodSwitch : public QObject
{
    Q_OBJECT

public:
    // The values of a field's setting; any other value leaves the input method as it is.
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    explicit InputMethodSwitch(QObject *parent = nullptr);

    // The program's one switch, as the desktop has one input method.
    static InputMethodSwitch &Shared();

    // What a field that just got the focus asks for by its setting (kOpen, kClosed, else
    // nothing).
    void ApplyFocusSetting(int setting);

signals:
    // Once for each on or off asked: whether a framework took it. One that a later request
    // overtook before it reached a framework ends unreached.
    void Finished(bool reached);

private:
    void TryIBus(bool open, quint64 request);
    bool IsLatest(quint64 request) const { return request == latest_; }

    Fcitx5InputMethod fcitx5_;
    IBusInputMethod ibus_;
    quint64 latest_ = 0;
};
