#pragma once

#include "platform/AudioOutput.h"
#include "study/speech/SpeechOutputs.h"

class CSoundPlayer;
class CZelApp;

// The study program's ways of making a sound as the speech routing sees them: the main
// dialog's sound queue, the Ogg Vorbis playback, the speech agent and the program's voice.
class MainDialogSpeechOutputs : public SpeechOutputs
{
public:
    MainDialogSpeechOutputs(CZelApp &app, CSoundPlayer &player);

    bool PlayQueued(const QString &path, bool purge) override;
    bool PlayOgg(const QString &path) override;
    bool AgentRunning() override;
    void SpeakByAgent(const QString &text) override;
    bool HasVoice() override;
    void SpeakByVoice(const QString &text, bool purge) override;
    void PlayEffect(const QString &path) override;
    void StopAll() override;

private:
    CZelApp &app_;
    CSoundPlayer &player_;
    // The judge sounds play beside the queue, never waiting in it.
    AudioOutput effect_;
};
