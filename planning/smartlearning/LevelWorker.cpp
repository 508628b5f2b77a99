/*
 * Runs one level calculation at a time on a worker thread and hands its finished table to the UI
 * thread. Start, Stop and OnEnded run on the UI thread, while Run and Calculate run on the worker,
 * which builds a table of its own, swaps it into table_ under tableMutex_ only when complete,
 * clears busy_ and then posts OnEnded back. endMutex_ and endSignal_ let the UI thread wait for
 * that end and let the worker's start delay end early on a stop; connectionMutex_ lets Stop
 * interrupt the worker's query. A request refused while busy is kept in kept_ and started from
 * OnEnded.
 */
#include "planning/smartlearning/LevelWorker.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/Trace.h"

#include <QElapsedTimer>
#include <QThread>

LevelWorker::LevelWorker(QObject *parent) : QObject(parent) {}

LevelWorker::~LevelWorker()
{
    Stop();
}

LevelTable LevelWorker::Table() const
{
    std::lock_guard lock(tableMutex_);
    return table_;
}

bool LevelWorker::Start(const LevelRequest &request)
{
    Trace(QStringLiteral("StartLevelCalcThread()\n"));
    if (busy_.load()) {
        // waiting_ stays set after a timed-out wait until the running calculation clears it, so
        // only the first refused request blocks the UI thread for up to 500 ms; later ones are
        // kept and refused at once.
        if (waiting_.load()) {
            kept_ = request;
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (busy_.load() && waited.elapsed() < kWaitMsec) {
            waiting_ = true;
            Trace(QStringLiteral("<waiting...>\n"));
            WaitForEnd(kWaitStepMsec);
        }
        if (busy_.load()) {
            kept_ = request;
            return false;
        }
    }

    // The previous thread may still be finishing after it cleared busy_, so it is waited for
    // before its QThread is deleted; a running QThread must not be destroyed.
    JoinThread();
    kept_.reset();
    stopRequested_ = false;
    Trace(QStringLiteral("StartingLevelCalcThread\n"));
    busy_ = true;
    thread_.reset(QThread::create([this, request] { Run(request); }));
    thread_->start(threadPriority_);
    return true;
}

void LevelWorker::Stop()
{
    kept_.reset();
    if (!thread_)
        return;
    {
        std::lock_guard lock(endMutex_);
        // Set under endMutex_ so that Pause, which tests it under the same mutex, cannot miss the
        // notification.
        stopRequested_ = true;
    }
    endSignal_.notify_all();
    // An interrupt that comes just before the worker steps its query is lost (the database
    // forgets it when a statement starts), so it is repeated until the thread has ended.
    while (!thread_->wait(kWaitStepMsec / 10)) {
        std::lock_guard lock(connectionMutex_);
        if (connection_)
            connection_->Interrupt();
    }
    JoinThread();
}

void LevelWorker::JoinThread()
{
    if (!thread_)
        return;
    thread_->wait();
    thread_.reset();
}

bool LevelWorker::WaitForEnd(int msec)
{
    std::unique_lock lock(endMutex_);
    return endSignal_.wait_for(lock, std::chrono::milliseconds(msec), [this] { return !busy_.load(); });
}

void LevelWorker::Pause(int msec)
{
    std::unique_lock lock(endMutex_);
    endSignal_.wait_for(lock, std::chrono::milliseconds(msec), [this] { return stopRequested_.load(); });
}

void LevelWorker::Run(const LevelRequest &request)
{
    Trace(QStringLiteral("REDO SET COMBO\n"));
    Pause(startDelayMsec_);

    QElapsedTimer elapsed;
    elapsed.start();
    // Built apart from the shown table, which changes only when this one is complete.
    LevelTable table{};
    // A stop during the start delay skips the database entirely and leaves complete false.
    const bool complete = !stopRequested_.load() && Calculate(request, table);
    if (complete) {
        std::lock_guard lock(tableMutex_);
        table_ = table;
    }
    Trace(SqlFormatArgs(u"level calc, elapsed : %5d [msec]\n", elapsed.elapsed()));

    {
        // Cleared under endMutex_ for the same reason, so that a WaitForEnd between its test and
        // its wait still sees the notification.
        std::lock_guard lock(endMutex_);
        busy_ = false;
        waiting_ = false;
    }
    endSignal_.notify_all();
    // Reaches the UI thread as a queued call to this object; a call still queued when the
    // object goes is dropped with it.
    QMetaObject::invokeMethod(this, [this, complete] { OnEnded(complete); }, Qt::QueuedConnection);
}

bool LevelWorker::Calculate(const LevelRequest &request, LevelTable &table)
{
    sqliteplus::Connection connection;
    try {
        connection.Open(request.databasePath);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return false;
    }
    {
        std::lock_guard lock(connectionMutex_);
        connection_ = &connection;
    }
    const bool complete = ComputeLevelTable(sqliteplus::NewStatement(connection), request, table, &stopRequested_);
    // Cleared under the lock before the local connection is destroyed at return, so Stop never
    // interrupts a connection that is gone.
    std::lock_guard lock(connectionMutex_);
    connection_ = nullptr;
    return complete;
}

void LevelWorker::OnEnded(bool handedOver)
{
    emit Finished(handedOver);
    // Start clears kept_ once it has started a thread, so a kept request is started only once.
    if (kept_ && !busy_.load()) {
        const LevelRequest next = *kept_;
        Start(next);
    }
}
