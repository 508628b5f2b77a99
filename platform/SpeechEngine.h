#pragma once

#include "platform/SpeechAudioFormat.h"
#include "platform/SpeechVoice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Text-to-speech through espeak-ng. Speak queues a text and returns at once; the texts are
// made into sound one after another on a worker thread and played on the sound device, or
// written to a WAV file when a WAV output is set (for tests and for programs without a
// sound device). The engine's state is process-wide, so every synthesis is serialised;
// each text carries the voice, pitch, volume and rate it was queued with.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMinPitch = 0;
    static constexpr int kNormalPitch = 50;
    static constexpr int kMaxPitch = 100;
    static constexpr int kMinVolume = 0;
    static constexpr int kNormalVolume = 100;
    static constexpr int kMaxVolume = 200;
    static constexpr int kMinRate = 80;
    static constexpr int kNormalRate = 175;
    static constexpr int kMaxRate = 450;

    explicit SpeechEngine(QObject *parent = nullptr);
    ~SpeechEngine() override;

    // Starts the engine, reads its voices and loads the sound library it plays through, for
    // a program that runs it on a thread of its own while it starts, so that the first use
    // finds them ready. Safe from any thread.
    static void Prepare();
    // False when the engine or its voice data cannot be loaded.
    static bool IsAvailable();
    static int SampleRate();
    // Read once, at the first need: the installed voices do not change while a program runs.
    static QList<SpeechVoice> Voices();
    // The voice whose identifier or name is the given text, ignoring case.
    static std::optional<SpeechVoice> FindVoice(const QString &identifierOrName);
    // The voice for a language tag ("en-us"): one listing the tag itself, else one listing
    // its primary language ("en"), preferring the voice that lists it first.
    static std::optional<SpeechVoice> FindVoiceForLanguage(const QString &tag);

    // False when no voice has that identifier or name; the voice in use stays then.
    bool SetVoice(const QString &identifierOrName);
    QString Voice() const { return m_voice; }
    // Values outside the engine's ranges are clamped.
    void SetPitch(int pitch);
    int Pitch() const { return m_pitch; }
    void SetVolume(int volume);
    int Volume() const { return m_volume; }
    void SetRate(int wordsPerMinute);
    int Rate() const { return m_rate; }

    // When not empty, spoken texts go to this WAV file (each replacing the last) instead of
    // the sound device.
    void SetWavOutput(const QString &path) { m_wavOutput = path; }
    QString WavOutput() const { return m_wavOutput; }

    // Queues the text; false when the engine is unavailable or no sound device opens.
    bool Speak(const QString &text);
    // Drops every queued text and cuts the one being spoken short.
    void Stop();
    bool IsSpeaking() const;
    // Speaks the text into a WAV file and returns when it is written; true on success. The
    // file is in the engine's own layout unless another format is given.
    bool SpeakToWavFile(const QString &text, const QString &path,
                        const std::optional<SpeechAudioFormat> &format = std::nullopt);

signals:
    // Every queued text has been spoken (or stopped).
    void SpeakingFinished();

private:
    struct Worker;

    void NotifyFinished();

    std::unique_ptr<Worker> m_worker;
    QString m_voice;
    int m_pitch = kNormalPitch;
    int m_volume = kNormalVolume;
    int m_rate = kNormalRate;
    QString m_wavOutput;
};
