#include "platform/CSoundPlayer.h"

CSoundPlayer::CSoundPlayer(QObject *parent)
    : QObject(parent)
{
    connect(&output_, &AudioOutput::Finished, this, &CSoundPlayer::PlayNext);
}

bool CSoundPlayer::Enqueue(const QString &file, int left, int right)
{
    queue_.push_back(SoundItem{file, left, right});
    if (queue_.size() > 1)
        return true;
    return StartFirstPlayable();
}

bool CSoundPlayer::PlayNow(const QString &file, int left, int right)
{
    Stop();
    return Enqueue(file, left, right);
}

bool CSoundPlayer::PlayNext()
{
    if (queue_.empty())
        return false;
    queue_.pop_front();
    return StartFirstPlayable();
}

void CSoundPlayer::Stop()
{
    output_.Stop();
    queue_.clear();
}

bool CSoundPlayer::StartFront()
{
    const SoundItem &item = queue_.front();
    if (!output_.Open(item.file))
        return false;
    output_.SetVolume(item.left, item.right);
    return output_.Play();
}

// A sound that cannot start would never report an end, and everything queued behind it
// would wait for good; so it leaves the queue and the next one is tried.
bool CSoundPlayer::StartFirstPlayable()
{
    while (!queue_.empty()) {
        if (StartFront())
            return true;
        queue_.pop_front();
    }
    return false;
}
