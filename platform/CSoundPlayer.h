#pragma once

#include "platform/AudioOutput.h"

#include <QObject>
#include <QString>

#include <deque>

// Plays short sound files (answer sounds, question voices; WAV or MP3) one after another,
// so that a sound asked for while another plays is heard after it instead of cutting it
// off. The front of the queue is the sound playing; when it ends, the next one starts on
// the thread the player lives in. Volumes run from 0 to 100 per side.
class CSoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CSoundPlayer(QObject *parent = nullptr);

    // Appends the sound. When it is the only one it starts at once and the result says
    // whether it did; a sound that cannot be played is dropped, never left to block the
    // sounds queued after it.
    bool Enqueue(const QString &file, int left, int right);
    // Stops what plays, discards what waits and plays the file at once.
    bool PlayNow(const QString &file, int left, int right);
    // Drops the front sound and starts the next one that can be played; false when none
    // is left.
    bool PlayNext();
    // Stops what plays and discards what waits.
    void Stop();

    int QueuedCount() const { return static_cast<int>(queue_.size()); }
    // The file playing, empty when the queue is.
    QString CurrentFile() const { return queue_.empty() ? QString() : queue_.front().file; }

private:
    struct SoundItem
    {
        QString file;
        int left = 100;
        int right = 100;
    };

    bool StartFront();
    bool StartFirstPlayable();

    AudioOutput output_;
    std::deque<SoundItem> queue_;
};
