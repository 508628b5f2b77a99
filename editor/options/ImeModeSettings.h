#pragma once

// The input-method state each text region takes when it gets the focus: 1 on, 2 off, 0 left
// as it is (the six "ImeMode-*" items of the editor's settings). The regions hand these values
// as they stand to the desktop's input-method switch (platform/InputMethodSwitch), whose kOpen
// and kClosed they are.
struct ImeModeSettings
{
    static constexpr int kLeave = 0;
    static constexpr int kOn = 1;
    static constexpr int kOff = 2;

    int answer = kOff;
    int question = kOn;
    int pronounce = kOff;
    int hint = kOn;
    int description = kOn;
    int quickFinder = kOff;
};
