#pragma once

#include "platform/CopyDataFrame.h"

#include <QString>

// One request to the speech agent, as queued until a timer tick carries it out.
struct AgentRequest
{
    enum Code {
        Speak = 0,
        Load = 1,
        Unload = 2,
        Show = 3,
        Hide = 4,
        ChooseCharacter = 5,
        SpeechPage = 6,
        Close = 7,
        Pitch = 100,
        Volume = 101,
        Language = 102,
    };

    int code = 0;
    // Whether the message carried data at all: pitch, volume and language need it, and an
    // empty text is data.
    bool hasData = false;
    QString text;

    static AgentRequest FromMessage(const CopyDataMessage &message);
};
