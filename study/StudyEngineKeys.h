#pragma once

#include "study/StudyEngineCommand.h"

#include <QString>
#include <Qt>

// A key pressed in the study window, as Qt names it.
struct StudyKeyPress
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};

// The study window's key table.
class StudyEngineKeys
{
public:
    // The name the skin's OnKeyDown is given: "F1".."F12", "ENTER", "SPACE", and a letter
    // "A".."Z" in the modes where nothing is typed; empty for any other key.
    static QString SkinKeyName(const StudyKeyPress &press, int mode);

    // BACKSPACE, ENTER, SPACE and the letters move on from a question waiting for a key,
    // and end the time to start typing.
    static bool IsTriggerKey(const StudyKeyPress &press);

    // The command of a key in a state that takes keys. waitingForTrigger: the run waits for
    // a key to move on; hasPrevious: there is a previous question to look at.
    static StudyCommand CommandForKey(const StudyKeyPress &press, bool waitingForTrigger, bool hasPrevious);

    // The command of the function button n (1..12), which does what the key Fn does, the
    // help on F01.
    static StudyCommand CommandForFunctionButton(int n, Qt::KeyboardModifiers modifiers);

private:
    static StudyCommand CommandForFunctionKey(int n, Qt::KeyboardModifiers modifiers);
};
