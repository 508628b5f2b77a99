#pragma once

#include <QString>

// The program's ways of making a sound, which the speech routing chooses between. The
// application implements them with its sound queue, its Ogg Vorbis playback, the speech
// agent and its own voice.
class SpeechOutputs
{
public:
    virtual ~SpeechOutputs() = default;

    // A WAV or MP3 file through the sound queue at full volume on both sides: with purge,
    // what plays stops and what waits is dropped first; otherwise it waits its turn. False
    // when it cannot be played.
    virtual bool PlayQueued(const QString &path, bool purge) = 0;
    // An Ogg Vorbis file, cutting off the one playing; false when it cannot be played.
    virtual bool PlayOgg(const QString &path) = 0;

    // The speech agent runs and takes requests.
    virtual bool AgentRunning() = 0;
    // Asks the agent to speak the text; returns at once.
    virtual void SpeakByAgent(const QString &text) = 0;

    // The program has a voice of its own.
    virtual bool HasVoice() = 0;
    // Speaks with it without waiting; purge cuts short what it is saying first.
    virtual void SpeakByVoice(const QString &text, bool purge) = 0;

    // A short sound played at once beside everything else (the judge sounds); nothing
    // plays when the file is missing.
    virtual void PlayEffect(const QString &path) = 0;
    // Stops every sound and all speech.
    virtual void StopAll() = 0;
};
