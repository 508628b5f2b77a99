#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// Serves events until the condition holds or the time is up; the condition is looked at
// whenever an event has been handled and at least every 10 ms.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(10);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        loop.exec();
    }
    return true;
}
