#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

// Runs action on the next modal window of type T as soon as it is shown; the modal loop
// that the code under test then runs ends when the action closes it.
template <class T>
void WhenModalShown(std::function<void(T *)> action)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, poll] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(window);
        else
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}
