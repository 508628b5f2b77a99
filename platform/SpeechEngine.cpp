/*
 * Drives the espeak-ng engine. A worker thread takes queued texts one at a time and synthesises
 * each one under a process-wide lock, then either plays the samples or writes them to a WAV file.
 * The engine's callback passes each batch of samples to a sink, which also carries an abort flag.
 * Stop and the destructor clear the queue and raise that flag. When the queue runs dry, the worker
 * posts a queued call to NotifyFinished on the engine's thread. SpeakToWavFile does not use the
 * worker and synthesises on the caller's thread.
 */
#include "platform/SpeechEngine.h"

#include "platform/EspeakLibrary.h"
#include "platform/SdlAudioLibrary.h"
#include "platform/SpeechPlayback.h"
#include "platform/SpeechWavFile.h"
#include "platform/Trace.h"

#include <QtEndian>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A snapshot of the voice and parameters taken when a text is queued, so later setter calls do not
// change a text that is already waiting.
struct SynthesisSettings
{
    QByteArray voice;
    int pitch;
    int volume;
    int rate;
};

// Where the engine's callback delivers the samples of one text.
struct SynthesisSink
{
    std::function<void(const QByteArray &)> deliver;
    // Null for SpeakToWavFile, which nothing interrupts; otherwise the worker's flag, read at
    // every callback.
    const std::atomic_bool *abort = nullptr;
};

// espeak-ng keeps one voice and one set of parameters for the whole process.
std::mutex &EngineMutex()
{
    static std::mutex mutex;
    return mutex;
}

int OnSynthesised(short *wav, int count, espeak_EVENT *events)
{
    // user_data is the sink pointer passed to Synth. A callback with no events or no sink lets
    // synthesis carry on.
    auto *sink = static_cast<SynthesisSink *>(events ? events->user_data : nullptr);
    if (!sink)
        return 0;
    if (sink->abort && sink->abort->load())
        return 1; // asks the engine to stop this text
    if (wav && count > 0) {
        QByteArray bytes(qsizetype(count) * 2, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            qToLittleEndian<qint16>(wav[i], bytes.data() + i * 2);
        sink->deliver(bytes);
    }
    return 0;
}

// The engine's functions, once EngineSampleRate has found it started.
const EspeakLibrary &Espeak()
{
    return *EspeakLibrary::Get();
}

// The sample rate, or 0 when the engine cannot start. Started once, on first need.
int EngineSampleRate()
{
    // The lambda runs once even if first calls arrive at the same time, and a failure is kept as 0
    // and never retried.
    static const int rate = [] {
        const EspeakLibrary *espeak = EspeakLibrary::Get();
        if (espeak == nullptr)
            return 0;
        std::lock_guard lock(EngineMutex());
        // Synchronous output makes Synth deliver every sample through the callback before it
        // returns. 200 is the buffer length in milliseconds, and a positive result is the sample
        // rate.
        const int result = espeak->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
        if (result <= 0) {
            TraceErrorPrintf("SpeechEngine: espeak-ng could not be initialised\n");
            return 0;
        }
        espeak->SetSynthCallback(&OnSynthesised);
        return result;
    }();
    return rate;
}

bool Synthesise(const QString &text, const SynthesisSettings &settings, SynthesisSink &sink)
{
    if (EngineSampleRate() <= 0)
        return false;
    // Held across the voice, the parameters and Synth, because all of them are engine-wide and
    // another thread's settings must not slip in between.
    std::lock_guard lock(EngineMutex());
    const QByteArray voice = settings.voice.isEmpty() ? QByteArray("en") : settings.voice;
    if (Espeak().SetVoiceByName(voice.constData()) != EE_OK)
        return false;
    Espeak().SetParameter(espeakRATE, settings.rate, 0);
    Espeak().SetParameter(espeakVOLUME, settings.volume, 0);
    Espeak().SetParameter(espeakPITCH, settings.pitch, 0);
    // The length passed includes the terminating NUL that QByteArray keeps after its data.
    const QByteArray utf8 = text.toUtf8();
    // Plain text only: markup in a learner's text must not steer the engine.
    const espeak_ERROR result = Espeak().Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &sink);
    return result == EE_OK;
}

QStringList LanguagesOf(const espeak_VOICE *voice)
{
    // A list of (priority byte, NUL-terminated tag) pairs, ended by a zero priority.
    QStringList tags;
    // Example: for the bytes 5 'e' 'n' 0 0, the entry at offset 0 gives "en". The step is
    // strlen("en") + 2 = 4, which lands on the terminating zero priority.
    for (const char *entry = voice->languages; entry && *entry; entry += std::strlen(entry + 1) + 2)
        tags << QString::fromUtf8(entry + 1);
    return tags;
}

} // namespace

// State shared by the engine's thread and the worker thread. The queue, busy and quitting are only
// touched under mutex, and abort is atomic so the callback can read it without the lock.
struct SpeechEngine::Worker
{
    struct Job
    {
        QString text;
        SynthesisSettings settings;
        QString wavPath;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool busy = false;
    bool quitting = false;
    std::atomic_bool abort { false };
    SpeechPlayback playback;
    // Called on the worker thread when the queue runs dry.
    std::function<void()> onIdle;
    std::thread thread;

    void Run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // Quitting is tested first, so the loop ends even while jobs remain.
                wake.wait(lock, [this] { return quitting || !jobs.empty(); });
                if (quitting)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
                // Reset as each job starts, so an abort raised for an earlier text does not cut
                // the next one short.
                abort = false;
            }
            Perform(job);
            bool idle = false;
            {
                std::lock_guard lock(mutex);
                busy = false;
                // Idle only when nothing else waits, so with more texts queued the notice is left
                // to the last one.
                idle = jobs.empty() && !quitting;
            }
            if (idle)
                onIdle();
        }
    }

    void Perform(const Job &job)
    {
        if (!job.wavPath.isEmpty()) {
            QByteArray samples;
            SynthesisSink sink { [&samples](const QByteArray &bytes) { samples.append(bytes); }, &abort };
            if (Synthesise(job.text, job.settings, sink) && !abort)
                SpeechWavFile::Write(job.wavPath, samples, EngineSampleRate());
            return;
        }
        SynthesisSink sink { [this](const QByteArray &bytes) { playback.Queue(bytes); }, &abort };
        if (Synthesise(job.text, job.settings, sink))
            playback.WaitUntilPlayed(abort);
    }
};

SpeechEngine::SpeechEngine(QObject *parent)
    : QObject(parent)
    , m_worker(std::make_unique<Worker>())
{
    // A queued call, so NotifyFinished and its signal run on the thread that owns the engine
    // rather than on the worker.
    m_worker->onIdle = [this] {
        QMetaObject::invokeMethod(this, &SpeechEngine::NotifyFinished, Qt::QueuedConnection);
    };
    // onIdle is assigned before the thread starts, so Run never finds it empty.
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->Run(); });
}

SpeechEngine::~SpeechEngine()
{
    {
        std::lock_guard lock(m_worker->mutex);
        // All are set under the lock before the wake, so Run cannot miss quitting. Abort also ends
        // a text in progress, so join does not wait for it.
        m_worker->quitting = true;
        m_worker->abort = true;
        m_worker->jobs.clear();
    }
    m_worker->wake.notify_all();
    m_worker->thread.join();
}

bool SpeechEngine::IsAvailable()
{
    return EngineSampleRate() > 0;
}

int SpeechEngine::SampleRate()
{
    return EngineSampleRate();
}

void SpeechEngine::Prepare()
{
    Voices();
    SdlAudioLibrary::Get();
}

QList<SpeechVoice> SpeechEngine::Voices()
{
    if (!IsAvailable())
        return {};
    std::lock_guard lock(EngineMutex());
    // The engine reads every voice file again at each listing; a choice of voice lists
    // them more than once.
    static std::optional<QList<SpeechVoice>> voices;
    if (!voices) {
        voices.emplace();
        for (const espeak_VOICE **voice = Espeak().ListVoices(nullptr); voice && *voice; ++voice) {
            voices->append(SpeechVoice { QString::fromUtf8((*voice)->identifier), QString::fromUtf8((*voice)->name),
                                         LanguagesOf(*voice) });
        }
    }
    return *voices;
}

std::optional<SpeechVoice> SpeechEngine::FindVoice(const QString &identifierOrName)
{
    if (identifierOrName.isEmpty())
        return std::nullopt;
    // Identifiers and names are both compared without regard to case, in listing order, and the
    // first match wins.
    for (const SpeechVoice &voice : Voices()) {
        if (voice.identifier.compare(identifierOrName, Qt::CaseInsensitive) == 0
            || voice.name.compare(identifierOrName, Qt::CaseInsensitive) == 0)
            return voice;
    }
    return std::nullopt;
}

std::optional<SpeechVoice> SpeechEngine::FindVoiceForLanguage(const QString &tag)
{
    const QString wanted = tag.toLower();
    // Example: "pt-BR" becomes "pt-br" with primary "pt". Both passes run with "pt-br" first, then
    // with "pt".
    const QString primary = wanted.section(QLatin1Char('-'), 0, 0);
    if (primary.isEmpty())
        return std::nullopt;
    const QList<SpeechVoice> voices = Voices();
    // A voice whose first language is the tag is its main voice; then any voice listing it.
    for (const QString &candidate : { wanted, primary }) {
        for (const SpeechVoice &voice : voices) {
            if (!voice.languages.isEmpty() && voice.languages.first() == candidate)
                return voice;
        }
        for (const SpeechVoice &voice : voices) {
            if (voice.languages.contains(candidate))
                return voice;
        }
    }
    return std::nullopt;
}

bool SpeechEngine::SetVoice(const QString &identifierOrName)
{
    const std::optional<SpeechVoice> voice = FindVoice(identifierOrName);
    if (!voice)
        return false;
    m_voice = voice->identifier;
    return true;
}

void SpeechEngine::SetPitch(int pitch)
{
    // Values outside the range are clamped to the nearest limit rather than refused; volume and
    // rate do the same.
    m_pitch = qBound(kMinPitch, pitch, kMaxPitch);
}

void SpeechEngine::SetVolume(int volume)
{
    m_volume = qBound(kMinVolume, volume, kMaxVolume);
}

void SpeechEngine::SetRate(int wordsPerMinute)
{
    m_rate = qBound(kMinRate, wordsPerMinute, kMaxRate);
}

bool SpeechEngine::Speak(const QString &text)
{
    if (!IsAvailable())
        return false;
    // A playback device is opened at the engine's rate only for spoken output. With a WAV path
    // set, the text goes to a file and needs no device.
    if (m_wavOutput.isEmpty() && !m_worker->playback.Open(EngineSampleRate()))
        return false;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->jobs.push_back(Worker::Job { text, SynthesisSettings { m_voice.toUtf8(), m_pitch, m_volume, m_rate },
                                               m_wavOutput });
    }
    m_worker->wake.notify_all();
    return true;
}

void SpeechEngine::Stop()
{
    bool droppedWhileIdle = false;
    {
        std::lock_guard lock(m_worker->mutex);
        // Read before the queue is cleared. When busy is false and jobs are waiting, Run has not
        // yet taken them and will not call onIdle for them.
        droppedWhileIdle = !m_worker->busy && !m_worker->jobs.empty();
        m_worker->jobs.clear();
        m_worker->abort = true;
    }
    m_worker->playback.Clear();
    // A text being spoken reports its end from the worker; texts dropped before they began
    // would never report, and a listener waiting for the end must still hear it.
    if (droppedWhileIdle)
        QMetaObject::invokeMethod(this, &SpeechEngine::NotifyFinished, Qt::QueuedConnection);
}

bool SpeechEngine::IsSpeaking() const
{
    std::lock_guard lock(m_worker->mutex);
    return m_worker->busy || !m_worker->jobs.empty();
}

bool SpeechEngine::SpeakToWavFile(const QString &text, const QString &path,
                                  const std::optional<SpeechAudioFormat> &format)
{
    // Runs on the caller's thread and blocks until the whole text is synthesised. The sink has no
    // abort flag, so Stop does not cut it short.
    QByteArray samples;
    SynthesisSink sink { [&samples](const QByteArray &bytes) { samples.append(bytes); }, nullptr };
    const SynthesisSettings settings { m_voice.toUtf8(), m_pitch, m_volume, m_rate };
    if (!Synthesise(text, settings, sink))
        return false;
    // Without a format, the file keeps the engine's 16-bit mono at the engine's rate. With one, an
    // invalid layout fails before any file is written.
    if (!format)
        return SpeechWavFile::Write(path, samples, EngineSampleRate());
    return format->IsValid() && SpeechWavFile::Write(path, format->ConvertFrom(samples, EngineSampleRate()), *format);
}

void SpeechEngine::NotifyFinished()
{
    // A text queued after the worker fell idle makes this notice stale.
    if (!IsSpeaking())
        emit SpeakingFinished();
}
