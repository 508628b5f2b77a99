#pragma once

#include <QString>

namespace zdb3 { class Question; }

// Which source spoke a text; the skin shows it by name.
enum class StudySpeakSource
{
    None = 0,          // nothing spoke
    VoiceFile = 1,     // the question's own sound file
    AutoVoiceFile = 2, // a dictionary voice file found by the word
    Speech5 = 3,       // the speech synthesiser
    Speech4 = 4,       // the speech agent
};

// "None", "VoiceFile", "AutoVoiceFile", "Speech5" or "Speech4".
QString SpeakSourceName(StudySpeakSource source);

// Speech and sounds of a study run. The engine only asks; what plays, and how, is the
// program's.
class StudySoundPort
{
public:
    virtual ~StudySoundPort() = default;
    // Speaks text by the best source available for it; question is null for a text that
    // belongs to no question. purge stops what is playing first.
    virtual StudySpeakSource Speak(const zdb3::Question *question, const QString &text, bool purge) = 0;
    // Plays a sound file without waiting for it (the judge sounds).
    virtual void PlaySoundFile(const QString &path) = 0;
    // Stops every sound and all speech.
    virtual void StopAll() = 0;
};
