#pragma once

#include <QString>

class WebDictList;

// What the question list and the search need of the study program around them: its voice,
// the stop of every sound, and the learner's web dictionaries. The application implements
// it; tests give a recording fake.
class QuestionContextMenuPort
{
public:
    virtual ~QuestionContextMenuPort() = default;

    // Whether a speech voice is there at all; the speak item is greyed without one.
    virtual bool SpeechAvailable() const = 0;
    // Speaks a question's answers the way the study program speaks them.
    virtual void AutoSpeak(const QString &text) = 0;
    virtual void StopAllSounds() = 0;

    virtual const WebDictList &WebDicts() const = 0;
    // Opens the page of dictionary entry for the word.
    virtual void OpenWebDict(const QString &word, int entry) = 0;
};
