#pragma once

#include "study/StudyTimerPort.h"

#include <QObject>

#include <functional>
#include <map>

class QTimer;

// The study window's timers by id, each a QTimer that calls back with its id every period
// until it is stopped.
class StudyWindowTimers : public QObject, public StudyTimerPort
{
    Q_OBJECT

public:
    StudyWindowTimers(std::function<void(int)> onTimer, QObject *parent);

    void Start(int id, int msec) override;
    void Stop(int id) override;
    bool IsRunning(int id) const;

private:
    std::function<void(int)> onTimer_;
    std::map<int, QTimer *> timers_;
};
