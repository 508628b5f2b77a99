#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest time the thread's event loop went without serving a timer that asks to run
// every 5 ms, between Start and Stop: how long the thread was held at most.
class EventLoopStall
{
public:
    EventLoopStall()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            Tick();
            ++ticks_;
        });
    }
    void Start()
    {
        longestMs_ = 0;
        ticks_ = 0;
        sinceTick_.start();
        timer_.start();
    }
    qint64 Stop()
    {
        Tick();
        timer_.stop();
        return longestMs_;
    }
    // The longest hold so far, the one under way included.
    qint64 Longest() const { return std::max(longestMs_, sinceTick_.elapsed()); }
    // How many times the timer was served since Start: a test waits for a number of them to
    // know that the thread went round its loop meanwhile.
    int Ticks() const { return ticks_; }

private:
    void Tick() { longestMs_ = std::max(longestMs_, sinceTick_.restart()); }

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longestMs_ = 0;
    int ticks_ = 0;
};
