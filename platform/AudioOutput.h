#pragma once

#include <QObject>
#include <QString>

struct Mix_Chunk;

// One voice of the process's sound output: it opens a WAV, MP3 or Ogg file, plays it at
// a left and a right volume and reports the end of the sound.
//
// All voices mix into one audio device, opened with the first sound a voice loads and
// closed with the last voice. The mixer tells of a sound's end on its own audio thread;
// that news is posted to the thread this object lives in, and only the end of the sound
// started last is told as Finished, so a sound stopped on purpose never reports an end.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    explicit AudioOutput(QObject *parent = nullptr);
    ~AudioOutput() override;

    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;

    // Stops what plays and loads the file whole. False when there is no audio device or
    // the file is missing or not a sound the mixer can decode.
    bool Open(const QString &path);
    // Volumes from 0 (silent) to 100 (as recorded); values outside are clamped.
    void SetVolume(int left, int right);
    // Starts the opened sound from its beginning; false when nothing is open.
    bool Play();
    // Ends the sound at once; no Finished follows for it.
    void Stop();
    bool IsPlaying() const { return playingSerial_ != 0; }

signals:
    void Finished();

private:
    // Reached through a queued call from the audio thread.
    Q_INVOKABLE void OnVoiceEnded(quint64 serial);
    void FreeSound();

    int voice_ = -1;
    Mix_Chunk *sound_ = nullptr;
    int left_ = 100;
    int right_ = 100;
    quint64 playingSerial_ = 0;
};
