#pragma once

// The keyboard's lock keys as the desktop reports them. Only X11 tells them (through its
// keyboard extension); elsewhere nothing is known and the status bar shows no indicator.
struct KeyboardLockState
{
    bool known = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

KeyboardLockState ReadKeyboardLockState();
