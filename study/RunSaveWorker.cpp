#include "study/RunSaveWorker.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"
#include "platform/Trace.h"
#include "study/FinishedRunLanding.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

QString CannotOpenMessage(const QString &path)
{
    return QStringLiteral("データベースファイル %1 を開けませんでした。\n"
                          "学習記録は保存待ちとして残しておき、次にZELを起動したときに保存します。")
        .arg(path);
}

RunSaveWorker::Landing LandingOf(FinishedRunLanding::Outcome outcome)
{
    return outcome == FinishedRunLanding::Outcome::Saved ? RunSaveWorker::Landing::Saved
                                                         : RunSaveWorker::Landing::NotSaved;
}

} // namespace

RunSaveWorker::RunSaveWorker(Setup setup, QObject *parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , folder_(setup_.pendingFolder)
    , thread_(QThread::create([this] { Work(); }))
{
    thread_->start();
}

RunSaveWorker::~RunSaveWorker()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_->wait();
    // Nobody is left to be told; what landed still counts for the ranking.
    for (Done &done : done_) {
        for (const QString &text : done.messages)
            TraceError(text + u'\n');
        if (done.writer)
            done.writer->AddToPointStatistics();
    }
}

void RunSaveWorker::Save(FinishedRun run, QObject *receiver, Landed landed)
{
    if (run.IsEmpty()) {
        landed(Landing::Saved, QString());
        return;
    }
    run.token = FinishedRun::NewToken();
    run.drawn = setup_.random.Next();
    const quint64 id = ++lastId_;
    Caller &caller = callers_[id];
    caller.receiver = receiver;
    caller.landed = std::move(landed);
    caller.patience = new QTimer(this);
    caller.patience->setSingleShot(true);
    connect(caller.patience, &QTimer::timeout, this, [this, id] { ReportPending(id); });
    caller.patience->start(setup_.patienceMsec);
    {
        std::lock_guard lock(mutex_);
        // The run's file is written before the run is handed over: from this moment on a
        // crash leaves the run pending, never lost, however long the worker is held up by a
        // turn at another run. Written under the lock, so that a read of the folder meanwhile
        // finds the run queued and leaves it be. A run whose file cannot be written still
        // lands; only a crash before then would lose it (the failure is on the error trace).
        folder_.Keep(run);
        queue_.push_back(Queued{id, std::move(run)});
    }
    wake_.notify_all();
}

void RunSaveWorker::StopWaiting()
{
    std::vector<quint64> waiting;
    for (const auto &entry : callers_)
        waiting.push_back(entry.first);
    for (quint64 id : waiting)
        ReportPending(id);
}

void RunSaveWorker::LandPendingRuns()
{
    {
        std::lock_guard lock(mutex_);
        readFolder_ = true;
    }
    wake_.notify_all();
}

bool RunSaveWorker::HasRunsToLand() const
{
    std::lock_guard lock(mutex_);
    return readFolder_ || !queue_.empty() || !done_.empty();
}

// ---- On the worker thread ----

void RunSaveWorker::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || readFolder_ || !queue_.empty(); });
        if (stop_)
            break;
        if (readFolder_)
            ReadPendingFolder(lock);
        if (queue_.empty() || stop_)
            continue;
        const FinishedRun front = queue_.front().run;
        const quint64 id = queue_.front().id;
        lock.unlock();
        std::optional<Done> done = TryToLand(front);
        lock.lock();
        if (!done)
            continue;
        done->id = id;
        queue_.pop_front();
        done_.push_back(std::move(*done));
        QMetaObject::invokeMethod(this, &RunSaveWorker::Deliver, Qt::QueuedConnection);
    }
    connection_.reset();
}

void RunSaveWorker::ReadPendingFolder(std::unique_lock<std::mutex> &lock)
{
    lock.unlock();
    PendingRunFolder::Contents contents = folder_.Read();
    lock.lock();
    // Cleared only now: until the runs are queued, they count as runs to land.
    readFolder_ = false;
    for (FinishedRun &run : contents.runs) {
        const bool queued = std::any_of(queue_.begin(), queue_.end(),
                                        [&run](const Queued &q) { return q.run.token == run.token; });
        if (!queued)
            queue_.push_back(Queued{0, std::move(run)});
    }
    if (!contents.setAside.isEmpty()) {
        setAside_ << contents.setAside;
        QMetaObject::invokeMethod(this, &RunSaveWorker::Deliver, Qt::QueuedConnection);
    }
}

std::optional<RunSaveWorker::Done> RunSaveWorker::TryToLand(const FinishedRun &run)
{
    Done done;
    if (!OpenDatabase(run.databasePath)) {
        // The run stays in the pending folder for the next start; the runs behind it,
        // of the database open now, are not held up by it.
        done.landing = Landing::Pending;
        done.messages << CannotOpenMessage(run.databasePath);
        return done;
    }
    auto landing = std::make_shared<FinishedRunLanding>(sqliteplus::NewStatement(*connection_), run,
                                                        RunLogWriter::PointStatistics{setup_.points, QString(),
                                                                                      setup_.pointsFilePath});
    const FinishedRunLanding::Outcome outcome = landing->Land();
    if (outcome == FinishedRunLanding::Outcome::LockTaken)
        return std::nullopt;
    folder_.Forget(run.token);
    done.landing = LandingOf(outcome);
    done.messages = landing->Messages();
    done.notice = landing->Notice();
    done.writer = std::move(landing);
    return done;
}

bool RunSaveWorker::OpenDatabase(const QString &path)
{
    if (connection_ && openPath_ == path)
        return true;
    connection_ = std::make_unique<sqliteplus::Connection>();
    openPath_ = path;
    try {
        connection_->Open(path);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        connection_.reset();
        return false;
    }
    connection_->SetBusyTimeout(kTurnMsec);
    return true;
}

// ---- On the UI thread ----

void RunSaveWorker::Deliver()
{
    std::vector<Done> landed;
    QStringList setAside;
    {
        std::lock_guard lock(mutex_);
        landed.swap(done_);
        setAside.swap(setAside_);
    }
    if (!setAside.isEmpty())
        setup_.messages.ShowError(PendingRunFolder::SetAsideMessage(setAside));
    for (Done &done : landed) {
        if (done.writer)
            done.writer->AddToPointStatistics();
        for (const QString &text : done.messages)
            setup_.messages.ShowError(text);
        Report(done.id, done.landing, done.notice);
    }
}

void RunSaveWorker::Report(quint64 id, Landing landing, const QString &notice)
{
    std::optional<Caller> caller = TakeCaller(id);
    if (!caller) {
        if (landing == Landing::Saved)
            emit PendingRunLanded();
        return;
    }
    if (caller->receiver && caller->landed)
        caller->landed(landing, notice);
}

void RunSaveWorker::ReportPending(quint64 id)
{
    // Taken first: should the run land while the caller tells the learner, it counts as
    // one that landed in the background.
    std::optional<Caller> caller = TakeCaller(id);
    if (caller && caller->receiver && caller->landed)
        caller->landed(Landing::Pending, QString());
}

std::optional<RunSaveWorker::Caller> RunSaveWorker::TakeCaller(quint64 id)
{
    const auto found = callers_.find(id);
    if (found == callers_.end())
        return std::nullopt;
    Caller caller = std::move(found->second);
    callers_.erase(found);
    // The timer may be the one whose time-out is being handled.
    caller.patience->stop();
    caller.patience->deleteLater();
    return caller;
}
