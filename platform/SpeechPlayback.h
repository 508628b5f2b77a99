#pragma once

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <mutex>

// Plays 16-bit mono samples on the default sound device through SDL, fed while they are
// being made. The device pulls from a buffer on SDL's own thread; the feeder can wait until
// everything queued has been heard.
class SpeechPlayback
{
public:
    SpeechPlayback() = default;
    ~SpeechPlayback();
    SpeechPlayback(const SpeechPlayback &) = delete;
    SpeechPlayback &operator=(const SpeechPlayback &) = delete;

    // Opens the device on first use; false when no sound device can be opened.
    bool Open(int sampleRate);
    void Queue(const QByteArray &samples);
    // Returns when the buffer has been played out, or early when *abort becomes true.
    void WaitUntilPlayed(const std::atomic_bool &abort);
    void Clear();

private:
    static void Pull(void *self, unsigned char *stream, int length);
    void Fill(unsigned char *stream, int length);
    void CloseDevice();

    unsigned m_device = 0;
    std::mutex m_mutex;
    std::condition_variable m_drained;
    QByteArray m_buffer;
    qsizetype m_readPosition = 0;
};
