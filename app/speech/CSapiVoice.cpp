/*
 * Wraps the speech engine and keeps the voice, rate, volume, output format and WAV output in
 * fields, so they survive the engine being made later. InitAtFirstUse only records the voice. The
 * first call that needs speech (IsReady, SelectVoice, VoiceId, a non-empty Speak or SpeakToFile)
 * runs Init, which creates the engine and pushes every stored setting into it. Format numbers map
 * to layouts by arithmetic over the rate table.
 */
#include "app/speech/CSapiVoice.h"

#include "platform/SpeechEngine.h"

#include <cmath>

namespace {

// The rates of the output formats in their order of number, four formats each: 8 bit mono,
// 8 bit stereo, 16 bit mono, 16 bit stereo.
struct FormatRate
{
    int hertz;
    int kilohertzShown;
};
// Format number n uses row (n - 4) / 4, so the nine rows cover 4 to 39.
constexpr FormatRate kFormatRates[] = { { 8000, 8 },   { 11025, 11 }, { 12000, 12 }, { 16000, 16 }, { 22050, 22 },
                                        { 24000, 24 }, { 32000, 32 }, { 44100, 44 }, { 48000, 48 } };
constexpr int kFormatsPerRate = 4;

// The voice a learner of English hears when none is chosen.
const QString kDefaultLanguage = QStringLiteral("en-us");

} // namespace

CSapiVoice::CSapiVoice() = default;

CSapiVoice::~CSapiVoice() = default;

std::optional<SpeechAudioFormat> CSapiVoice::StreamFormat(int number)
{
    if (number < kFirstStreamFormat || number > kLastStreamFormat)
        return std::nullopt;
    // Example: 27 gives offset 23, variant 3 and row 5, which is 24000 Hz, 16 bit (variant 2 or
    // more) and 2 channels (3 % 2 + 1); 4 gives 8000 Hz 8 bit mono.
    const int offset = number - kFirstStreamFormat;
    const int variant = offset % kFormatsPerRate;
    return SpeechAudioFormat { kFormatRates[offset / kFormatsPerRate].hertz, variant < 2 ? 8 : 16, variant % 2 + 1 };
}

QString CSapiVoice::StreamFormatName(int number)
{
    const std::optional<SpeechAudioFormat> format = StreamFormat(number);
    if (!format)
        return {};
    const int kilohertz = kFormatRates[(number - kFirstStreamFormat) / kFormatsPerRate].kilohertzShown;
    return QStringLiteral("%1kHz %2 Bit %3")
        .arg(kilohertz)
        .arg(format->bitsPerSample)
        .arg(format->channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
}

int CSapiVoice::EngineRate(int rate)
{
    const int bounded = qBound(kMinRate, rate, kMaxRate);
    // Each rate step multiplies the engine's normal rate by the tenth root of 3. Rate 10 triples
    // it, -10 gives a third of it and 0 keeps it.
    return int(std::lround(SpeechEngine::kNormalRate * std::pow(3.0, bounded / 10.0)));
}

bool CSapiVoice::Init(const QString &voiceId, int streamFormat)
{
    // Clearing voiceLeft_ first keeps the InitIfLeft inside SelectVoice from calling Init again.
    voiceLeft_.reset();
    if (!SpeechEngine::IsAvailable())
        return false;
    engine_ = std::make_unique<SpeechEngine>();
    // SelectVoice fails on an empty id, so both empty and unknown ids fall back to the first voice
    // for en-us; when there is none, the engine's own default stays.
    if (!SelectVoice(voiceId)) {
        if (const auto voice = SpeechEngine::FindVoiceForLanguage(kDefaultLanguage))
            engine_->SetVoice(voice->identifier);
    }
    engine_->SetWavOutput(wavOutput_);
    SetRate(rate_);
    SetVolume(volume_);
    // A number no layout stands for keeps the default format; the voice works all the same.
    SetOutputFormat(streamFormat);
    return true;
}

void CSapiVoice::InitAtFirstUse(const QString &voiceId, int streamFormat)
{
    engine_.reset();
    voiceLeft_ = voiceId;
    SetOutputFormat(streamFormat);
}

void CSapiVoice::InitIfLeft()
{
    if (voiceLeft_)
        Init(*voiceLeft_, streamFormat_);
}

bool CSapiVoice::IsReady()
{
    InitIfLeft();
    return engine_ != nullptr;
}

bool CSapiVoice::SelectVoice(const QString &voiceId)
{
    InitIfLeft();
    return engine_ && !voiceId.isEmpty() && engine_->SetVoice(voiceId);
}

QString CSapiVoice::VoiceId()
{
    InitIfLeft();
    return engine_ ? engine_->Voice() : QString();
}

bool CSapiVoice::SetOutputFormat(int streamFormat)
{
    if (!StreamFormat(streamFormat))
        return false;
    streamFormat_ = streamFormat;
    return true;
}

void CSapiVoice::SetRate(int rate)
{
    rate_ = qBound(kMinRate, rate, kMaxRate);
    if (engine_)
        engine_->SetRate(EngineRate(rate_));
}

void CSapiVoice::SetVolume(int volume)
{
    volume_ = qBound(kMinVolume, volume, kMaxVolume);
    // The engine's normal loudness is 100 of its 200, the loudness a volume of 100 means.
    if (engine_)
        engine_->SetVolume(volume_);
}

bool CSapiVoice::Speak(const QString &text, bool purge)
{
    if (!text.isEmpty())
        InitIfLeft();
    if (!engine_)
        return false;
    if (purge)
        engine_->Stop();
    if (text.isEmpty())
        return true;
    return engine_->Speak(text);
}

bool CSapiVoice::IsSpeaking() const
{
    return engine_ && engine_->IsSpeaking();
}

bool CSapiVoice::SpeakToFile(const QString &text, const QString &path)
{
    InitIfLeft();
    if (!engine_)
        return false;
    engine_->Stop();
    return engine_->SpeakToWavFile(text, path, StreamFormat(streamFormat_));
}

void CSapiVoice::SetWavOutput(const QString &path)
{
    wavOutput_ = path;
    if (engine_)
        engine_->SetWavOutput(path);
}
