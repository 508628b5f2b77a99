#pragma once

#include <QString>

// What the speech routing reads of the settings: the system setting "wav-voice-folder" and
// the learner's voice options. The defaults are those of a new learner.
struct SpeechRouteOptions
{
    // Where question sound files lie, and below it the dictionary voice files.
    QString wavVoiceFolder;
    // "use-wav-voice": a question's own sound file speaks for it.
    bool useWavVoice = true;
    // "use-auto-assigned-voicefile": a dictionary voice file found by the word.
    bool useAutoAssignedVoicefile = true;
    // "use-agent-voice": the speech agent.
    bool useAgentVoice = false;
};
