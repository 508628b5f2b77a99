#pragma once

#include "platform/StoredPathResolver.h"
#include "study/StudySoundPort.h"
#include "study/speech/SpeechRouteOptions.h"

class SpeechOutputs;

// Speaks a question's English side by the best source available, in a fixed order: the
// question's own sound file, a dictionary voice file found by the word, the speech agent,
// the program's own voice. A missing file, agent or voice falls through to the next source
// without a word to the learner. The study run, the question list and the question editor
// speak and play sound files through it.
class SpeechRouter : public StudySoundPort
{
public:
    // The outputs must outlive the router.
    SpeechRouter(SpeechOutputs &outputs, SpeechRouteOptions options);

    void SetOptions(SpeechRouteOptions options);
    const SpeechRouteOptions &Options() const { return options_; }

    // Speaks text, which belongs to question (null, or a qid of 0 or below, for a text of no
    // question), and tells which source spoke. A question's own sound file counts as having
    // spoken even when it could not be played, so that nothing speaks over its silence.
    StudySpeakSource AutoSpeak(const zdb3::Question *question, const QString &text, bool purge);
    // Plays the question's own sound file; false when it has none or it cannot be played.
    bool PlayQuestionVoice(const zdb3::Question &question, bool purge);
    // Plays the dictionary voice file of word, MP3 before Ogg Vorbis; false when neither
    // exists. A word that could name a path outside the voice folder has no file.
    bool PlayDictionaryVoice(const QString &word, bool purge);
    // Plays one sound file named as sets store it: below the voice folder, or an absolute
    // path. Ogg Vorbis files play on their own, others through the sound queue. False when
    // there is no such file or it cannot be played.
    bool PlayWavvoice(const QString &name, bool purge);

    // The file a dictionary voice of word would be, below the voice folder, relative and
    // with "/": "cobuild_mp3/a/apple_.mp3" for the folder "cobuild_mp3" and "mp3". Empty
    // for an empty word and for a word with a path separator or a NUL in it.
    static QString DictionaryVoiceName(const QString &folder, const QString &extension, const QString &word);

    // StudySoundPort.
    StudySpeakSource Speak(const zdb3::Question *question, const QString &text, bool purge) override;
    void PlaySoundFile(const QString &path) override;
    void StopAll() override;

private:
    bool PlayFile(const QString &path, bool purge);

    SpeechOutputs &outputs_;
    SpeechRouteOptions options_;
    StoredPathResolver voiceFolder_;
};
