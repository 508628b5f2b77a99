/*
 * Runs the automatic choice of the smart-learning list on a thread with its own connection and
 * delivers the result on the UI thread. Each Start or Stop bumps generation_, and queued Status
 * and OnResult calls carry the generation they were made under, so those from an earlier run are
 * dropped. Stop ends a run by setting stopRequested_ and interrupting its connection; Ended comes
 * once per run, from OnResult or from Stop, and Wait spins an event loop until it does.
 */
#include "planning/smartlearning/SmartLearningChoiceWorker.h"

#include "db/ReadSnapshot.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/LockPatience.h"
#include "db/OpenConnection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

namespace {

// How often a stop repeats its interrupt while the thread has not ended: an interrupt that
// comes just before a statement starts is forgotten by the database.
constexpr int kInterruptRepeatMsec = 10;

} // namespace

SmartLearningChoiceWorker::SmartLearningChoiceWorker(QObject *parent) : QObject(parent) {}

SmartLearningChoiceWorker::~SmartLearningChoiceWorker()
{
    Stop();
}

void SmartLearningChoiceWorker::Start(const QString &databasePath, const AutoSelectRequest &request,
                                      RandomSource &random, bool readList)
{
    // Stop blocks until any earlier run's thread has ended, so at most one thread exists at a
    // time.
    Stop();
    stopRequested_ = false;
    busy_ = true;
    const int generation = ++generation_;
    thread_.reset(QThread::create(
        [this, databasePath, request, &random, readList, generation] {
            Run(databasePath, request, random, readList, generation);
        }));
    thread_->start();
}

void SmartLearningChoiceWorker::Stop()
{
    ++generation_; // a result still on its way is dropped
    if (thread_) {
        {
            std::lock_guard lock(stopMutex_);
            stopRequested_ = true;
        }
        stopSignal_.notify_all();
        while (!thread_->wait(kInterruptRepeatMsec)) {
            std::lock_guard lock(connectionMutex_);
            if (connection_)
                connection_->Interrupt();
        }
        thread_.reset();
    }
    // Ended is emitted here only while a run is still pending, so a run that already delivered
    // through OnResult is not ended twice.
    if (busy_) {
        busy_ = false;
        emit Ended();
    }
}

bool SmartLearningChoiceWorker::Wait()
{
    if (!busy_)
        return true;
    QPointer<SmartLearningChoiceWorker> alive(this);
    bool arrived = false;
    QEventLoop loop;
    connect(this, &SmartLearningChoiceWorker::Chosen, &loop, [&arrived] { arrived = true; });
    connect(this, &SmartLearningChoiceWorker::Ended, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    // Quitting on Ended covers both a delivered result, where Chosen comes first and sets arrived,
    // and a stopped run, which emits no Chosen; alive is false when the object was destroyed
    // during the loop.
    return alive && arrived;
}

void SmartLearningChoiceWorker::Run(const QString &databasePath, const AutoSelectRequest &request,
                                    RandomSource &random, bool readList, int generation)
{
    AutoSelectResult result;
    std::optional<SmartLearningListRead> list;
    if (readList)
        list.emplace();
    {
        std::unique_lock lock(stopMutex_);
        stopSignal_.wait_for(lock, std::chrono::milliseconds(startDelayMsec_), [this] { return stopRequested_.load(); });
    }
    sqliteplus::Connection connection;
    // While another program holds the database the choice waits for it here, in turns
    // short enough to see a stop, instead of failing at the first busy time-out.
    connection.SetBusyTimeout(kStoppableTurnMsec);
    try {
        std::optional<ReadSnapshot> snapshot;
        if (OpenWhenFree(connection, databasePath, stopRequested_)) {
            {
                std::lock_guard lock(connectionMutex_);
                connection_ = &connection;
            }
            // Each turn either takes a snapshot and leaves the loop, or drops the untaken one and
            // retries; after the loop snapshot is set only when taken, and is empty on a stop.
            while (!stopRequested_ && !(snapshot.emplace(connection, kStoppableTurnMsec), snapshot->Taken()))
                snapshot.reset();
        }
        if (snapshot && list && !stopRequested_) {
            const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
            zdb3::GetQuestionIdsWithAnswer(handle, list->ids, request.sid);
            list->counts = CountLevelGroups(handle, request.uid, request.sid);
        }
        if (snapshot && !stopRequested_) {
            result = DoAutoSelect(sqliteplus::NewStatement(connection), request, random,
                                  [this, generation](const QString &text) {
                                      QMetaObject::invokeMethod(
                                          this,
                                          [this, text, generation] {
                                              if (generation == generation_)
                                                  emit Status(text);
                                          },
                                          Qt::QueuedConnection);
                                  });
        }
    } catch (const sqliteplus::SqliteException &e) {
        // A database error leaves result default-built; it is still posted, so the run ends with
        // Chosen and Ended.
        TraceSqliteException(e);
    }
    {
        // Cleared before connection is destroyed at the end of Run, so Stop never interrupts it
        // after that.
        std::lock_guard lock(connectionMutex_);
        connection_ = nullptr;
    }
    // Reaches the UI thread as a queued call to this object; one still queued when the
    // object goes is dropped with it.
    QMetaObject::invokeMethod(
        this, [this, list, result, generation] { OnResult(list, result, generation); }, Qt::QueuedConnection);
}

void SmartLearningChoiceWorker::OnResult(const std::optional<SmartLearningListRead> &list,
                                         const AutoSelectResult &result, int generation)
{
    if (generation != generation_)
        return;
    if (thread_) {
        // The worker posted this call as its last step, so this wait is short; it must end before
        // the QThread is deleted.
        thread_->wait();
        thread_.reset();
    }
    busy_ = false;
    // ListRead comes before Chosen and Ended comes last, so a Wait that quits on Ended has already
    // seen Chosen.
    if (list)
        emit ListRead(*list);
    emit Chosen(result);
    emit Ended();
}
