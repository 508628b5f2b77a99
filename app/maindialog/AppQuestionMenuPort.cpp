#include "app/maindialog/AppQuestionMenuPort.h"

#include "app/maindialog/OpenWebDict.h"
#include "study/StudySoundPort.h"
#include "study/speech/SpeechOutputs.h"

AppQuestionMenuPort::AppQuestionMenuPort(StudySoundPort &speech, SpeechOutputs &outputs, const WebDictList &dicts)
    : speech_(speech), outputs_(outputs), dicts_(dicts)
{
}

bool AppQuestionMenuPort::SpeechAvailable() const
{
    return outputs_.HasVoice();
}

void AppQuestionMenuPort::AutoSpeak(const QString &text)
{
    // Only the text comes here, so the dictionary voice files, the agent and the voice
    // speak it; no question sound file is looked for.
    speech_.Speak(nullptr, text, true);
}

void AppQuestionMenuPort::StopAllSounds()
{
    speech_.StopAll();
}

void AppQuestionMenuPort::OpenWebDict(const QString &word, int entry)
{
    ::OpenWebDict(dicts_, word, entry);
}
