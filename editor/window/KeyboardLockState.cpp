/*
 * Reads the lock keys' indicator lights through the X11 keyboard extension, when the application
 * runs on an X11 display.
 */
#include "editor/window/KeyboardLockState.h"

#include <QGuiApplication>
#include <X11/XKBlib.h>

KeyboardLockState ReadKeyboardLockState()
{
    KeyboardLockState state;
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // With no application or no X11 display, known stays false, as it does when the indicator
    // query fails.
    if (!display)
        return state;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success)
        return state;
    state.known = true;
    state.caps = indicators & 0x1;
    state.num = indicators & 0x2;
    state.scroll = indicators & 0x4;
    return state;
}
