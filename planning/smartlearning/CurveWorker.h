#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace sqliteplus { class Connection; }

// What the forgetting-curve graph is drawn from, for one list and display period.
struct CurveRequest
{
    QString databasePath;
    int uid = -1;
    int sid = -1;
    int periodDays = 10;
    qint64 now = 0;
};

struct CurveData
{
    std::vector<qint64> axis;          // the time axis' ticks
    std::vector<QPointF> average;      // the list's average curve, 1024 × 1024 plot
    std::vector<qint64> studySeconds;  // per interval of the axis
};

// Builds the time axis, the list's average forgetting curve and its study time per
// interval away from the UI thread, on a connection of its own: the histories of a long
// list take a while. A new request replaces a running one. The page owns it; destroying it
// stops the work and waits for its thread.
class CurveWorker : public QObject
{
    Q_OBJECT

public:
    explicit CurveWorker(QObject *parent = nullptr);
    ~CurveWorker() override;

    void Start(const CurveRequest &request);
    // Interrupts the work and waits for its thread; nothing is handed over for it.
    void Stop();
    bool IsBusy() const { return busy_; }
    // The data of the last complete calculation (UI thread).
    const CurveData &Data() const { return data_; }

    // The calculation itself, on the caller's thread: false when the database failed or
    // stop was set (data then holds what was built).
    static bool Calculate(const CurveRequest &request, CurveData &data, const std::atomic<bool> *stop,
                          sqliteplus::Connection &connection);

signals:
    // On the UI thread, when a calculation has ended; complete tells whether Data() changed.
    void Finished(bool complete);

private:
    void Run(const CurveRequest &request, int generation);

    bool busy_ = false;
    int generation_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex connectionMutex_;
    sqliteplus::Connection *connection_ = nullptr;
    std::unique_ptr<QThread> thread_;
    CurveData data_;
};
