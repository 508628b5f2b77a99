#pragma once

#include "study/speech/SpeechOutputs.h"

#include <memory>

class AgentLink;
class AudioOutput;
class CSapiVoice;
class CSoundPlayer;

// The study program's sound and speech outputs: the main window's sound queue for WAV and
// MP3 files, the process's Ogg Vorbis playback, the speech agent and the program's own
// voice. The application keeps one for the whole run; the sound queue belongs to the main
// window and is handed over while that window exists.
class AppSpeechOutputs : public SpeechOutputs
{
public:
    // voice and agent must outlive this object; player may be null (no main window yet).
    AppSpeechOutputs(CSapiVoice &voice, const AgentLink &agent, CSoundPlayer *player = nullptr);
    ~AppSpeechOutputs() override;
    AppSpeechOutputs(const AppSpeechOutputs &) = delete;
    AppSpeechOutputs &operator=(const AppSpeechOutputs &) = delete;

    void SetSoundPlayer(CSoundPlayer *player) { player_ = player; }

    // False without a sound queue.
    bool PlayQueued(const QString &path, bool purge) override;
    bool PlayOgg(const QString &path) override;

    bool AgentRunning() override;
    void SpeakByAgent(const QString &text) override;

    bool HasVoice() override;
    void SpeakByVoice(const QString &text, bool purge) override;

    void PlayEffect(const QString &path) override;
    // Stops the voice, the sound queue and the Ogg playback. A judge sound is left to
    // end by itself: the run stops all sounds as soon as an answer is finished, which
    // would otherwise cut off the very sound that tells the learner the verdict.
    void StopAll() override;

private:
    static constexpr int kFullVolume = 100;

    CSapiVoice &voice_;
    const AgentLink &agent_;
    CSoundPlayer *player_;
    // One at a time, like the system's own asynchronous sounds: a new judge sound cuts
    // off the previous one. Made at the first judge sound, so that a program that never
    // plays one never opens the sound device for it.
    std::unique_ptr<AudioOutput> effect_;
};
