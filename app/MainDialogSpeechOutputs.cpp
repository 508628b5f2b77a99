/*
 * Maps the speech routing's outputs onto the program. Queued files go to the main dialog's sound
 * player at full volume, Ogg files to the Vorbis playback, agent and voice speech through the
 * application object, and judge effects to their own audio output.
 */
#include "app/MainDialogSpeechOutputs.h"

#include "app/CZelApp.h"
#include "platform/CSoundPlayer.h"
#include "platform/ZelVorbis.h"

#include <QFileInfo>

namespace {
constexpr int kFullVolume = 100;
}

MainDialogSpeechOutputs::MainDialogSpeechOutputs(CZelApp &app, CSoundPlayer &player) : app_(app), player_(player)
{
}

bool MainDialogSpeechOutputs::PlayQueued(const QString &path, bool purge)
{
    // With purge the file plays at once instead of waiting in the queue; 100 is given for both
    // volume arguments.
    return purge ? player_.PlayNow(path, kFullVolume, kFullVolume) : player_.Enqueue(path, kFullVolume, kFullVolume);
}

bool MainDialogSpeechOutputs::PlayOgg(const QString &path)
{
    return zel_vorbis_play(path);
}

bool MainDialogSpeechOutputs::AgentRunning()
{
    return !app_.Agent().FindAgentWindow().isEmpty();
}

void MainDialogSpeechOutputs::SpeakByAgent(const QString &text)
{
    app_.Agent().SendSpeak(text);
}

bool MainDialogSpeechOutputs::HasVoice()
{
    return app_.SpeechAvailable();
}

void MainDialogSpeechOutputs::SpeakByVoice(const QString &text, bool purge)
{
    app_.SpeakText(text, purge);
}

void MainDialogSpeechOutputs::PlayEffect(const QString &path)
{
    // A missing file returns before the current effect is stopped, so it does not cut off one that
    // is still playing.
    if (!QFileInfo::exists(path))
        return;
    effect_.Stop();
    if (effect_.Open(path))
        effect_.Play();
}

void MainDialogSpeechOutputs::StopAll()
{
    app_.StopAllSounds();
    // The application's stop does not reach this output, so the effect is stopped here as well.
    effect_.Stop();
}
