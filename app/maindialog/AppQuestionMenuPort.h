#pragma once

#include "tools/QuestionContextMenuPort.h"

class SpeechOutputs;
class StudySoundPort;

// The study program as the question list and the search see it: answers are spoken by the
// same routing as in a study run, the speak item follows whether the program has a voice
// of its own, and dictionary pages open in the user's browser.
class AppQuestionMenuPort : public QuestionContextMenuPort
{
public:
    // All three must outlive the port.
    AppQuestionMenuPort(StudySoundPort &speech, SpeechOutputs &outputs, const WebDictList &dicts);

    bool SpeechAvailable() const override;
    // Cuts off what is playing: the learner asked for this text now.
    void AutoSpeak(const QString &text) override;
    void StopAllSounds() override;

    const WebDictList &WebDicts() const override { return dicts_; }
    // Nothing happens for an entry outside the list.
    void OpenWebDict(const QString &word, int entry) override;

private:
    StudySoundPort &speech_;
    SpeechOutputs &outputs_;
    const WebDictList &dicts_;
};
