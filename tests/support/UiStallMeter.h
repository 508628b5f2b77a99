#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest time the UI thread went without handling its events, seen by a timer that
// asks to run every few milliseconds.
class UiStallMeter
{
public:
    UiStallMeter()
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++ticks;
        });
        tick_.start(5);
    }

    qint64 Longest() const { return std::max(longest_, clock_.elapsed() - last_); }
    int ticks = 0;

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
