#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

// How long the UI thread goes without serving a timer that asks to run every millisecond:
// the longest gap between its ticks from Start on, measured in nanoseconds. eachTick, when
// given, runs at every tick (a benchmark closes a message box there as a maker would).
class UiTickGap
{
public:
    explicit UiTickGap(std::function<void()> eachTick = {}) : eachTick_(std::move(eachTick))
    {
        ticks_.setTimerType(Qt::PreciseTimer);
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            Tick();
            if (eachTick_)
                eachTick_();
        });
    }
    void Start()
    {
        clock_.start();
        ticks_.start();
    }
    // Stops the ticks, the gap under way counted as the last one.
    void Stop()
    {
        ticks_.stop();
        Tick();
    }
    double LongestMs() const { return double(longestNsec_) / 1e6; }
    double ElapsedSeconds() const { return double(clock_.nsecsElapsed()) / 1e9; }

private:
    void Tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestNsec_ = std::max(longestNsec_, now - lastTickNsec_);
        lastTickNsec_ = now;
    }

    std::function<void()> eachTick_;
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 lastTickNsec_ = 0;
    qint64 longestNsec_ = 0;
};
