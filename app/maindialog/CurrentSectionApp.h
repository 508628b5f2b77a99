#pragma once

#include <QString>

// What the current set and mode need of the application object: making a set current by
// its path, and the check that a study mode can be studied now (dictation needs a voice;
// the check shows its own refusal).
class CurrentSectionApp
{
public:
    virtual ~CurrentSectionApp() = default;

    // The element at that path from the root becomes the context's set; false when there
    // is none, the context unchanged.
    virtual bool SelectSectionByPath(const QString &path) = 0;
    virtual bool CheckSpeechForMode(int mid) = 0;
};
