#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <future>

// Runs blocking work (a sender waiting for its acknowledgement) on another thread while this
// thread's event loop keeps serving the receiver; returns the work's result.
template <typename Work>
auto RunBeside(Work work)
{
    QEventLoop loop;
    auto result = std::async(std::launch::async, [&loop, work] {
        auto value = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        return value;
    });
    loop.exec();
    return result.get();
}
