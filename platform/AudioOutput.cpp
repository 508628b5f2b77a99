#include "platform/AudioOutput.h"

#include "platform/SdlAudioLibrary.h"
#include "platform/Trace.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>


#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;
constexpr int kMaxVolume = 100;

// A mixer channel as one voice uses it. The serial names the sound started last on it;
// 0 means that nothing it started is playing, so an end seen then is not reported.
struct VoiceSlot
{
    AudioOutput *owner = nullptr;
    quint64 serial = 0;
};

// The mixer calls its end-of-channel hook on the audio thread, holding the audio lock:
// the hook only reads this table and posts, and no code holds tableMutex while it calls
// into the mixer, so the two locks are never waited for the other way round.
QMutex tableMutex;
std::vector<VoiceSlot> voiceSlots;
quint64 lastSerial = 0;

// The device and how many voices use it; only touched outside the audio thread.
QMutex deviceMutex;
int deviceUsers = 0;
bool deviceOpen = false;

// Only once the device is open (or a sound loaded), which needs the library.
const SdlAudioLibrary &Sdl()
{
    return *SdlAudioLibrary::Get();
}

void OnMixerChannelDone(int channel)
{
    QMutexLocker lock(&tableMutex);
    if (channel < 0 || channel >= static_cast<int>(voiceSlots.size()))
        return;
    VoiceSlot &slot = voiceSlots[channel];
    if (slot.owner == nullptr || slot.serial == 0)
        return;
    const quint64 serial = std::exchange(slot.serial, 0);
    QMetaObject::invokeMethod(slot.owner, "OnVoiceEnded", Qt::QueuedConnection, Q_ARG(quint64, serial));
}

void SetSlotSerial(int voice, quint64 serial)
{
    QMutexLocker lock(&tableMutex);
    voiceSlots[voice].serial = serial;
}

int SlotCount()
{
    QMutexLocker lock(&tableMutex);
    return static_cast<int>(voiceSlots.size());
}

// Call with deviceMutex held.
bool OpenDeviceLocked()
{
    if (deviceOpen)
        return true;
    const SdlAudioLibrary *sdl = SdlAudioLibrary::Get();
    if (sdl == nullptr)
        return false;
    // The programs handle their own signals; the audio subsystem must not take them.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TraceErrorPrintf("Sound output unavailable: %s\n", sdl->GetError());
        return false;
    }
    sdl->MixInit(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (sdl->MixOpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kDeviceBufferFrames) != 0) {
        TraceErrorPrintf("Sound output unavailable: %s\n", sdl->GetError());
        sdl->MixQuit();
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl->MixAllocateChannels(SlotCount());
    sdl->MixChannelFinished(OnMixerChannelDone);
    deviceOpen = true;
    return true;
}

// Call with deviceMutex held.
void CloseDeviceLocked()
{
    if (!deviceOpen)
        return;
    Sdl().MixChannelFinished(nullptr);
    Sdl().MixCloseAudio();
    Sdl().MixQuit();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

bool EnsureDevice()
{
    QMutexLocker lock(&deviceMutex);
    return OpenDeviceLocked();
}

bool IsDeviceOpen()
{
    QMutexLocker lock(&deviceMutex);
    return deviceOpen;
}

// Takes a free mixer channel for the voice. The device opens with the first sound a voice
// loads (EnsureDevice), not here: a window keeps its voices from its start, and opening the
// device (the audio system, its server connection and thread) would hold up every window's
// opening for sounds that may never play.
int AttachVoice(AudioOutput *owner)
{
    QMutexLocker deviceLock(&deviceMutex);
    ++deviceUsers;
    int voice = -1;
    {
        QMutexLocker tableLock(&tableMutex);
        auto freeSlot = std::find_if(voiceSlots.begin(), voiceSlots.end(),
                                     [](const VoiceSlot &slot) { return slot.owner == nullptr; });
        if (freeSlot == voiceSlots.end())
            freeSlot = voiceSlots.insert(voiceSlots.end(), VoiceSlot{});
        freeSlot->owner = owner;
        freeSlot->serial = 0;
        voice = static_cast<int>(freeSlot - voiceSlots.begin());
    }
    if (deviceOpen)
        Sdl().MixAllocateChannels(SlotCount());
    return voice;
}

void DetachVoice(int voice)
{
    QMutexLocker deviceLock(&deviceMutex);
    {
        QMutexLocker tableLock(&tableMutex);
        voiceSlots[voice] = VoiceSlot{};
    }
    // The owner is gone from the table, so the end this halt reports is dropped.
    if (deviceOpen)
        Sdl().MixHaltChannel(voice);
    if (--deviceUsers == 0) {
        CloseDeviceLocked();
        QMutexLocker tableLock(&tableMutex);
        voiceSlots.clear();
    }
}

} // namespace

AudioOutput::AudioOutput(QObject *parent)
    : QObject(parent), voice_(AttachVoice(this))
{
}

AudioOutput::~AudioOutput()
{
    Stop();
    FreeSound();
    DetachVoice(voice_);
}

bool AudioOutput::Open(const QString &path)
{
    Stop();
    FreeSound();
    if (!EnsureDevice())
        return false;
    SDL_RWops *file = Sdl().RWFromFile(QFile::encodeName(path).constData(), "rb");
    if (file == nullptr)
        return false;
    sound_ = Sdl().MixLoadWavRw(file, 1);
    return sound_ != nullptr;
}

void AudioOutput::SetVolume(int left, int right)
{
    left_ = std::clamp(left, 0, kMaxVolume);
    right_ = std::clamp(right, 0, kMaxVolume);
}

bool AudioOutput::Play()
{
    if (sound_ == nullptr)
        return false;
    Stop();
    // The louder side sets the channel's volume and the panning scales the other side
    // down from it, so both sides keep their own level on every device.
    const int loudest = std::max(left_, right_);
    Sdl().MixVolume(voice_, MIX_MAX_VOLUME * loudest / kMaxVolume);
    if (loudest > 0)
        Sdl().MixSetPanning(voice_, static_cast<Uint8>(255 * left_ / loudest), static_cast<Uint8>(255 * right_ / loudest));

    quint64 serial = 0;
    {
        QMutexLocker lock(&tableMutex);
        serial = ++lastSerial;
        voiceSlots[voice_].serial = serial;
    }
    if (Sdl().MixPlayChannel(voice_, sound_, 0) < 0) {
        SetSlotSerial(voice_, 0);
        return false;
    }
    playingSerial_ = serial;
    return true;
}

void AudioOutput::Stop()
{
    playingSerial_ = 0;
    if (!IsDeviceOpen())
        return;
    SetSlotSerial(voice_, 0);
    Sdl().MixHaltChannel(voice_);
}

void AudioOutput::OnVoiceEnded(quint64 serial)
{
    if (serial == 0 || serial != playingSerial_)
        return;
    playingSerial_ = 0;
    emit Finished();
}

void AudioOutput::FreeSound()
{
    if (sound_ == nullptr)
        return;
    Sdl().MixFreeChunk(sound_);
    sound_ = nullptr;
}
