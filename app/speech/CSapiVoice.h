#pragma once

#include "platform/SpeechAudioFormat.h"

#include <QString>

#include <memory>
#include <optional>

class SpeechEngine;

// The study program's own voice: speech synthesis with the learner's voice, rate, volume
// and output format, spoken asynchronously or into a WAV file.
//
// Rates run from -10 to 10 with 0 as normal, each step about a tenth of a tripling; volumes
// from 0 to 100. Output formats are the numbers the options store: 4 to 39 name 8 to 48 kHz,
// 8 or 16 bit, mono or stereo. The engine speaks at its own rate to the sound device; the
// output format is the layout of the WAV files it writes.
class CSapiVoice
{
public:
    static constexpr int kMinRate = -10;
    static constexpr int kMaxRate = 10;
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;
    static constexpr int kFirstStreamFormat = 4;
    static constexpr int kLastStreamFormat = 39;
    static constexpr int kDefaultStreamFormat = 27; // 24 kHz 16 bit stereo
    static constexpr int kStartupStreamFormat = 35; // 44 kHz 16 bit stereo

    CSapiVoice();
    ~CSapiVoice();
    CSapiVoice(const CSapiVoice &) = delete;
    CSapiVoice &operator=(const CSapiVoice &) = delete;

    // The layout of an output format number; none outside 4 to 39.
    static std::optional<SpeechAudioFormat> StreamFormat(int number);
    // Its name as the options list it: "24kHz 16 Bit Stereo"; empty outside 4 to 39.
    static QString StreamFormatName(int number);
    // Words a minute of the engine for a rate of -10 to 10.
    static int EngineRate(int rate);

    // Prepares the voice named by voiceId (a voice's identifier or its description; an
    // empty or unknown one gives the default English voice) with that output format. False
    // when no speech engine is installed; the voice then stays unusable.
    bool Init(const QString &voiceId, int streamFormat);
    // The same, done at the voice's first use: loading the speech engine would be a good
    // share of a program's start, which speaks nothing. The rate, volume, format and WAV
    // output set meanwhile are kept.
    void InitAtFirstUse(const QString &voiceId, int streamFormat);
    // Whether the voice can speak; a voice left for its first use is prepared now.
    bool IsReady();

    // Switches to the voice of that identifier or description; false when there is none.
    bool SelectVoice(const QString &voiceId);
    QString VoiceId();

    // False, and the format unchanged, for a number outside 4 to 39.
    bool SetOutputFormat(int streamFormat);
    int OutputFormat() const { return streamFormat_; }

    void SetRate(int rate);
    int Rate() const { return rate_; }
    void SetVolume(int volume);
    int Volume() const { return volume_; }

    // Queues the text and returns at once. With purge, what is being spoken or waits is
    // dropped first; an empty text with purge only stops (and prepares no voice left for
    // its first use). False when not ready or no sound device opens.
    bool Speak(const QString &text, bool purge);
    bool IsSpeaking() const;

    // Speaks the text into a WAV file in the output format, cutting short what was being
    // spoken, and returns when the file is written (an existing file is replaced). True on
    // success.
    bool SpeakToFile(const QString &text, const QString &path);

    // Spoken texts go to this WAV file instead of the sound device while it is set (for
    // tests and machines without sound).
    void SetWavOutput(const QString &path);

private:
    // Prepares the voice left for its first use, if any.
    void InitIfLeft();

    std::unique_ptr<SpeechEngine> engine_;
    // The voice InitAtFirstUse left to prepare.
    std::optional<QString> voiceLeft_;
    int streamFormat_ = kDefaultStreamFormat;
    int rate_ = 0;
    int volume_ = kMaxVolume;
    QString wavOutput_;
};
