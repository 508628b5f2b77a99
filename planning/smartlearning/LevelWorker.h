#pragma once

#include "planning/smartlearning/LevelWorkerTable.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace sqliteplus { class Connection; }

// Runs the level-progress calculation of the smart-learning page in the background: at
// most one at a time, on a thread of idle priority with a database connection of its own.
// The page owns it; it lives on the UI thread. The finished table is handed over whole
// under the lock that Table() takes, so a repaint during a calculation shows the last
// complete table. Destroying it stops a running calculation and waits for its thread.
class LevelWorker : public QObject
{
    Q_OBJECT

public:
    // How long a new request waits for a running calculation, and in what steps.
    static constexpr int kWaitMsec = 500;
    static constexpr int kWaitStepMsec = 100;

    explicit LevelWorker(QObject *parent = nullptr);
    ~LevelWorker() override;

    // Starts a calculation. While one runs, waits up to 500 ms for it to end; false when it
    // did not, or at once when another request is already waiting. A refused request is
    // kept and started when the running calculation ends (the latest one wins), so that
    // the chart ends up showing the period last asked for.
    bool Start(const LevelRequest &request);
    // Interrupts a running calculation, waits for its thread and forgets a kept request.
    // No table is handed over for an interrupted calculation.
    void Stop();

    bool IsBusy() const { return busy_.load(); }
    // A refused request waits to start when the running calculation ends.
    bool HasKeptRequest() const { return kept_.has_value(); }
    // A copy of the last complete table, taken under the hand-over lock.
    LevelTable Table() const;

    // The worker pauses this long before it reads, letting the UI thread finish what it
    // was doing (100 ms in the program).
    void SetStartDelayMsec(int msec) { startDelayMsec_ = msec; }
    // The calculation gives way to everything else the machine does (idle in the program).
    void SetThreadPriority(QThread::Priority priority) { threadPriority_ = priority; }

signals:
    // On the UI thread, when a calculation has ended: handedOver tells whether Table()
    // changed; a failed or stopped calculation keeps the previous table.
    void Finished(bool handedOver);

private:
    void Run(const LevelRequest &request);
    bool Calculate(const LevelRequest &request, LevelTable &table);
    // Waits up to msec for the running calculation to end; true when it ended.
    bool WaitForEnd(int msec);
    // Sleeps msec on the worker thread, or less when a stop comes.
    void Pause(int msec);
    void OnEnded(bool handedOver);
    void JoinThread();

    std::atomic<bool> busy_{false};
    std::atomic<bool> waiting_{false};
    std::atomic<bool> stopRequested_{false};
    int startDelayMsec_ = 100;
    QThread::Priority threadPriority_ = QThread::IdlePriority;

    mutable std::mutex tableMutex_;
    LevelTable table_{};

    // Guards connection_, which the worker sets while its connection is open, so that
    // Stop can interrupt the query on it.
    std::mutex connectionMutex_;
    sqliteplus::Connection *connection_ = nullptr;

    // Signalled when the worker ends and when a stop is asked.
    std::mutex endMutex_;
    std::condition_variable endSignal_;

    std::unique_ptr<QThread> thread_;
    std::optional<LevelRequest> kept_;
};
