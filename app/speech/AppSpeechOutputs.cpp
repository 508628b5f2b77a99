/*
 * Sends each kind of study output to its backend at full volume. Queued WAV and MP3 files go to
 * the main window's sound player, and Ogg files to the process-wide Vorbis player. Speech goes to
 * the agent or to the program's own voice, and judge sounds to an AudioOutput made on first use.
 */
#include "app/speech/AppSpeechOutputs.h"

#include "platform/AgentLink.h"
#include "app/speech/CSapiVoice.h"
#include "platform/AudioOutput.h"
#include "platform/CSoundPlayer.h"
#include "platform/ZelVorbis.h"

AppSpeechOutputs::AppSpeechOutputs(CSapiVoice &voice, const AgentLink &agent, CSoundPlayer *player)
    : voice_(voice), agent_(agent), player_(player)
{
}

AppSpeechOutputs::~AppSpeechOutputs() = default;

bool AppSpeechOutputs::PlayQueued(const QString &path, bool purge)
{
    if (player_ == nullptr)
        return false;
    // With purge the file replaces what is playing or queued; without it the file waits its turn
    // behind them.
    return purge ? player_->PlayNow(path, kFullVolume, kFullVolume)
                 : player_->Enqueue(path, kFullVolume, kFullVolume);
}

bool AppSpeechOutputs::PlayOgg(const QString &path)
{
    return zel_vorbis_play(path);
}

bool AppSpeechOutputs::AgentRunning()
{
    return !agent_.FindAgentWindow().isEmpty();
}

void AppSpeechOutputs::SpeakByAgent(const QString &text)
{
    agent_.SendSpeak(text);
}

bool AppSpeechOutputs::HasVoice()
{
    return voice_.IsReady();
}

void AppSpeechOutputs::SpeakByVoice(const QString &text, bool purge)
{
    voice_.Speak(text, purge);
}

void AppSpeechOutputs::PlayEffect(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!effect_)
        effect_ = std::make_unique<AudioOutput>();
    if (!effect_->Open(path))
        return;
    effect_->SetVolume(kFullVolume, kFullVolume);
    effect_->Play();
}

void AppSpeechOutputs::StopAll()
{
    // An empty text with purge only stops the voice, and it never loads an engine that was left
    // for its first use.
    voice_.Speak(QString(), true);
    if (player_ != nullptr)
        player_->Stop();
    zel_vorbis_stop();
}
