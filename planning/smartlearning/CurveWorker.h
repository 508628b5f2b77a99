#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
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
    // The question of a selected row, for CalculateQuestion.
    int qid = -1;
};

struct CurveData
{
    std::vector<qint64> axis;          // the time axis' ticks
    std::vector<QPointF> average;      // the list's average curve, 1024 × 1024 plot
    std::vector<qint64> studySeconds;  // per interval of the axis
    // CalculateQuestion's: whether the question has a history, and its own curve.
    bool questionStudied = false;
    std::vector<QPointF> question;
};

// Builds a forgetting curve away from the UI thread, on a connection of its own: by
// default the time axis, the list's average curve and its study time per interval (the
// histories of a long list take a while), or what it is made with. While another program
// holds the database it waits there for the lock, and says so. A new request replaces a
// running one. The page owns it; destroying it stops the work and waits for its thread.
class CurveWorker : public QObject
{
    Q_OBJECT

public:
    // The calculation, on the worker's thread: false when the database failed or stop was
    // set (data then holds what was built).
    using Calculation = std::function<bool(const CurveRequest &request, CurveData &data,
                                           const std::atomic<bool> *stop, sqliteplus::Connection &connection)>;

    explicit CurveWorker(QObject *parent = nullptr, Calculation calculation = Calculate);
    ~CurveWorker() override;

    void Start(const CurveRequest &request);
    // Interrupts the work and waits for its thread; nothing is handed over for it.
    void Stop();
    bool IsBusy() const { return busy_; }
    // The running calculation has found another program holding the database and waits
    // for it to let readers in.
    bool WaitsForDatabase() const { return waitsForDatabase_; }
    // The data of the last complete calculation (UI thread).
    const CurveData &Data() const { return data_; }

    // The list's average curve with its axis and study time.
    static bool Calculate(const CurveRequest &request, CurveData &data, const std::atomic<bool> *stop,
                          sqliteplus::Connection &connection);
    // The axis and the curve of the request's question alone.
    static bool CalculateQuestion(const CurveRequest &request, CurveData &data, const std::atomic<bool> *stop,
                                  sqliteplus::Connection &connection);

signals:
    // On the UI thread, when a calculation has ended; complete tells whether Data() changed.
    void Finished(bool complete);
    // On the UI thread, once a calculation has found the database held by another program.
    void Waiting();

private:
    void Run(const CurveRequest &request, int generation);
    // On the worker's thread: the lock kept the calculation out; told once per calculation.
    void TellWaiting(int generation, bool &told);

    Calculation calculation_;
    bool busy_ = false;
    bool waitsForDatabase_ = false;
    int generation_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex connectionMutex_;
    sqliteplus::Connection *connection_ = nullptr;
    std::unique_ptr<QThread> thread_;
    CurveData data_;
};
