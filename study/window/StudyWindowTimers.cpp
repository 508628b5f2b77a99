/*
 * Keeps one QTimer per id, created on the first Start for that id and owned by this object, and
 * calls the stored callback with the id on every timeout. Later Starts reuse the same timer and
 * restart its period. Stop and IsRunning only look the id up and never create a timer, so an id
 * that was never started is ignored by Stop and reported as not running.
 */
#include "study/window/StudyWindowTimers.h"

#include <QTimer>

StudyWindowTimers::StudyWindowTimers(std::function<void(int)> onTimer, QObject *parent)
    : QObject(parent)
    , onTimer_(std::move(onTimer))
{
}

void StudyWindowTimers::Start(int id, int msec)
{
    // operator[] inserts a null pointer for a new id, and the check below replaces it with a new
    // timer.
    QTimer *&timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        // The time limits tick every 5 ms; a coarse timer would make their bars stutter.
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { onTimer_(id); });
    }
    timer->start(msec);
}

void StudyWindowTimers::Stop(int id)
{
    const auto found = timers_.find(id);
    if (found != timers_.end())
        found->second->stop();
}

bool StudyWindowTimers::IsRunning(int id) const
{
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}
