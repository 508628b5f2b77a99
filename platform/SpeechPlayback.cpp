/*
 * Plays queued 16-bit mono samples through one SDL device. Open starts the device unpaused with
 * Pull as its callback, Queue appends samples, and SDL's thread calls Fill to copy from the read
 * position, padding with silence. The mutex guards the buffer and read position shared by the
 * feeder and SDL's thread. m_drained wakes WaitUntilPlayed when Fill reaches the end or Clear
 * empties the buffer.
 */
#include "platform/SpeechPlayback.h"

#include "platform/SdlAudioLibrary.h"
#include "platform/Trace.h"

#include <chrono>
#include <cstring>

namespace {

// The waiting feeder also looks at the abort flag at least this often.
constexpr auto kAbortPollInterval = std::chrono::milliseconds(20);

} // namespace

SpeechPlayback::~SpeechPlayback()
{
    // Closing the device stops SDL's thread from calling Fill before the mutex and buffer are
    // destroyed.
    CloseDevice();
}

bool SpeechPlayback::Open(int sampleRate)
{
    // A second Open keeps the device already open, and its sample rate; the rate passed then is
    // ignored.
    if (m_device != 0)
        return true;
    const SdlAudioLibrary *sdl = SdlAudioLibrary::Get();
    if (sdl == nullptr)
        return false;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TraceErrorPrintf("SpeechPlayback: %s\n", sdl->GetError());
        return false;
    }
    SDL_AudioSpec wanted {};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    // 1024 frames per callback: at 22050 Hz, Fill is asked for 2048 bytes about every 46 ms.
    wanted.samples = 1024;
    wanted.callback = &SpeechPlayback::Pull;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    // No changes allowed: SDL converts to whatever the device wants.
    m_device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        TraceErrorPrintf("SpeechPlayback: %s\n", sdl->GetError());
        // Balances the InitSubSystem above, as CloseDevice does for an open device.
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Unpausing starts the callback at once; while the buffer is empty, Fill plays silence.
    sdl->PauseAudioDevice(m_device, 0);
    return true;
}

void SpeechPlayback::CloseDevice()
{
    if (m_device == 0)
        return;
    // An open device means the library is loaded.
    const SdlAudioLibrary *sdl = SdlAudioLibrary::Get();
    sdl->CloseAudioDevice(m_device);
    m_device = 0;
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeechPlayback::Queue(const QByteArray &samples)
{
    std::lock_guard lock(m_mutex);
    // Drop what has been played already so the buffer does not grow over a long session.
    if (m_readPosition > 0) {
        // Only bytes Fill has already taken are removed; the lock keeps Fill from reading while
        // they move.
        m_buffer.remove(0, m_readPosition);
        m_readPosition = 0;
    }
    m_buffer.append(samples);
}

void SpeechPlayback::WaitUntilPlayed(const std::atomic_bool &abort)
{
    std::unique_lock lock(m_mutex);
    // A timed wait, because setting abort does not wake m_drained; abort is checked at least every
    // poll interval.
    while (!abort && m_readPosition < m_buffer.size())
        m_drained.wait_for(lock, kAbortPollInterval);
}

void SpeechPlayback::Clear()
{
    std::lock_guard lock(m_mutex);
    m_buffer.clear();
    m_readPosition = 0;
    m_drained.notify_all();
}

void SpeechPlayback::Pull(void *self, unsigned char *stream, int length)
{
    static_cast<SpeechPlayback *>(self)->Fill(stream, length);
}

void SpeechPlayback::Fill(unsigned char *stream, int length)
{
    std::lock_guard lock(m_mutex);
    const qsizetype available = m_buffer.size() - m_readPosition;
    const qsizetype taken = qMin<qsizetype>(available, length);
    std::memcpy(stream, m_buffer.constData() + m_readPosition, size_t(taken));
    // When samples run short, the rest of the device's block is silence; taken is at most length,
    // so the size is never negative.
    std::memset(stream + taken, 0, size_t(length - taken));
    m_readPosition += taken;
    if (m_readPosition >= m_buffer.size())
        m_drained.notify_all();
}
