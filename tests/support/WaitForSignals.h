#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

// The one way a test waits for a signal. QSignalSpy::wait() counts only the signals that come
// after it is called: one sent by another thread between the action and the wait (a busy
// machine stops the test's thread there for a moment) is already in the spy, and the wait
// runs out. These count what the spy holds, so make the spy before the action that sends.
//
// The condition is looked at after every pass over the events, as QSignalSpy::wait() returns
// once the pass that brought its signal ends: the test sees the state the signal left, before
// the work queued behind it (the next slice of a count) runs.

// True once condition(spy) holds, for a wait on what a signal carried.
template <typename Condition>
bool WaitForSignals(const QSignalSpy &spy, Condition condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the pass below when nothing else comes, so that the deadline is seen.
    QTimer tick;
    tick.start(10);
    while (!condition(spy)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // As an event loop would, so that objects let go with deleteLater() go here too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// True once the spy holds at least count signals.
inline bool WaitForSignals(const QSignalSpy &spy, int count, int timeoutMs = 5000)
{
    return WaitForSignals(spy, [count](const QSignalSpy &held) { return held.count() >= count; }, timeoutMs);
}
