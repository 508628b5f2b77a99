#include "platform/ZelVorbis.h"

#include "platform/AudioOutput.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Made at the first playback and owned by the application, so it ends with the
// application instead of outliving the audio device at process exit.
QPointer<AudioOutput> vorbisOutput;

} // namespace

bool zel_vorbis_play(const QString &path)
{
    if (vorbisOutput.isNull()) {
        if (QCoreApplication::instance() == nullptr)
            return false;
        vorbisOutput = new AudioOutput(QCoreApplication::instance());
    }
    return vorbisOutput->Open(path) && vorbisOutput->Play();
}

bool zel_vorbis_stop()
{
    if (vorbisOutput.isNull() || !vorbisOutput->IsPlaying())
        return false;
    vorbisOutput->Stop();
    return true;
}
