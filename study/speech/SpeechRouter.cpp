/*
 * Routes speech and sound requests to SpeechOutputs, picking the first source that applies to a
 * question or a text. The options decide which sources are tried. voiceFolder_, rebuilt from the
 * options, finds question and dictionary sound files under the voice folder, and PlayFile sends
 * each file to Ogg or queued playback by its extension. Study code reaches the router through the
 * StudySoundPort overrides, which pass straight through.
 */
#include "study/speech/SpeechRouter.h"

#include "db/SqlFormat.h"
#include "db/zdb3/Question.h"
#include "platform/Trace.h"
#include "study/speech/SpeechOutputs.h"

namespace {

struct DictionaryVoiceKind
{
    const char16_t *folder;
    const char16_t *extension;
    const char16_t *searching;
    const char16_t *found;
};

// MP3 is looked for first.
const DictionaryVoiceKind kDictionaryVoiceKinds[] = {
    {u"cobuild_mp3", u"mp3", u"Searching COBUILD-MP3 file : %s\n", u" COBUILD-MP3 file found\n"},
    {u"cobuild_ogg", u"ogg", u"Searching COBUILD-OGG file : %s\n", u" COBUILD-OGG file found\n"},
};

// The word's first character as written; a character outside the basic plane is one
// character too, not half of one.
QString FirstCharacter(const QString &word)
{
    const int length = word.size() >= 2 && word[0].isHighSurrogate() && word[1].isLowSurrogate() ? 2 : 1;
    return word.left(length);
}

} // namespace

// voiceFolder_ is built from options_ after it is moved in, which relies on options_ being
// declared before voiceFolder_.
SpeechRouter::SpeechRouter(SpeechOutputs &outputs, SpeechRouteOptions options)
    : outputs_(outputs), options_(std::move(options)), voiceFolder_(options_.wavVoiceFolder)
{
}

void SpeechRouter::SetOptions(SpeechRouteOptions options)
{
    options_ = std::move(options);
    // The resolver is rebuilt so that a changed voice folder takes effect at the next lookup.
    voiceFolder_ = StoredPathResolver(options_.wavVoiceFolder);
}

StudySpeakSource SpeechRouter::AutoSpeak(const zdb3::Question *question, const QString &text, bool purge)
{
    Trace(QStringLiteral("AutoSpeak()\n"));
    // A qid of 0 or below marks a text with no stored question, which skips the sound file and
    // looks up the text itself in the dictionary.
    if (question != nullptr && question->GetQid() > 0) {
        if (options_.useWavVoice && !question->GetWavFileName().isEmpty()) {
            Trace(QStringLiteral("Speak Wavfile\n"));
            PlayQuestionVoice(*question, purge);
            return StudySpeakSource::VoiceFile;
        }
        // For a question the dictionary word is its first answer, not the text passed in; the
        // agent and the voice below still speak text.
        if (options_.useAutoAssignedVoicefile && PlayDictionaryVoice(question->GetAnswer(0), purge))
            return StudySpeakSource::AutoVoiceFile;
    } else if (options_.useAutoAssignedVoicefile && PlayDictionaryVoice(text, purge)) {
        return StudySpeakSource::AutoVoiceFile;
    }
    // The agent is tried only when enabled and running; it is reported as Speech4, and the
    // program's own voice as Speech5.
    if (options_.useAgentVoice && outputs_.AgentRunning()) {
        outputs_.SpeakByAgent(text);
        return StudySpeakSource::Speech4;
    }
    if (outputs_.HasVoice()) {
        outputs_.SpeakByVoice(text, purge);
        return StudySpeakSource::Speech5;
    }
    return StudySpeakSource::None;
}

bool SpeechRouter::PlayQuestionVoice(const zdb3::Question &question, bool purge)
{
    const QString name = question.GetWavFileName();
    return !name.isEmpty() && PlayWavvoice(name, purge);
}

QString SpeechRouter::DictionaryVoiceName(const QString &folder, const QString &extension, const QString &word)
{
    // The word comes from a question's text: a separator would let it name a file
    // elsewhere, a NUL another file than the one shown.
    if (word.isEmpty() || word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')) ||
        word.contains(QChar(u'\0')))
        return {};
    // For "Éclair" with cobuild_ogg and ogg this gives "cobuild_ogg/É/Éclair_.ogg".
    return folder + QLatin1Char('/') + FirstCharacter(word) + QLatin1Char('/') + word + QStringLiteral("_.") +
           extension;
}

bool SpeechRouter::PlayDictionaryVoice(const QString &word, bool purge)
{
    for (const DictionaryVoiceKind &kind : kDictionaryVoiceKinds) {
        const QString name =
            DictionaryVoiceName(QString::fromUtf16(kind.folder), QString::fromUtf16(kind.extension), word);
        // Whether the name is empty depends only on the word, so a rejected word rules out both
        // kinds.
        if (name.isEmpty())
            return false;
        Trace(SqlFormatArgs(kind.searching, options_.wavVoiceFolder + QLatin1Char('/') + name));
        const QString path = voiceFolder_.ResolveInside(name);
        if (!path.isEmpty()) {
            Trace(QString::fromUtf16(kind.found));
            // Found is what counts: the file speaks for the word even when it cannot play.
            PlayFile(path, purge);
            return true;
        }
    }
    return false;
}

bool SpeechRouter::PlayWavvoice(const QString &name, bool purge)
{
    Trace(SqlFormatArgs(u"PlayWavvoice : %s\n", name));
    const QString path = voiceFolder_.Resolve(name);
    return !path.isEmpty() && PlayFile(path, purge);
}

bool SpeechRouter::PlayFile(const QString &path, bool purge)
{
    // Ogg Vorbis is chosen by a case-insensitive ".ogg" ending and ignores purge; every other file
    // goes through the queue.
    if (path.endsWith(QStringLiteral(".ogg"), Qt::CaseInsensitive))
        return outputs_.PlayOgg(path);
    return outputs_.PlayQueued(path, purge);
}

StudySpeakSource SpeechRouter::Speak(const zdb3::Question *question, const QString &text, bool purge)
{
    return AutoSpeak(question, text, purge);
}

void SpeechRouter::PlaySoundFile(const QString &path)
{
    outputs_.PlayEffect(path);
}

void SpeechRouter::StopAll()
{
    outputs_.StopAll();
}
