#include "study/RunSaveWorker.h"

#include "db/PointInfoFile.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/ConnectionException.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"
#include "platform/Trace.h"
#include "platform/TraceLines.h"
#include "study/FinishedRunLanding.h"
#include "study/RunLogWriter.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

const QString RunSaveWorker::kLandedAfterAllMessage =
    QStringLiteral("保存できずにいた学習記録を、データベースに保存しました。");

QString RunSaveWorker::PendingMessage(Holdup holdup, bool kept, const QString &databasePath)
{
    QString why;
    QString when;
    switch (holdup) {
    case Holdup::Lock:
        why = QStringLiteral("他のプログラムがデータベースを更新しているため、学習記録をまだ保存できません。");
        when = QStringLiteral("更新が終わりしだい");
        break;
    case Holdup::Disk:
        why = QStringLiteral("データベースファイルに書き込めないため、学習記録をまだ保存できません"
                             "（ディスクの空き容量が足りないか、ディスクの読み書きに失敗しています）。");
        when = QStringLiteral("書き込めるようになりしだい");
        break;
    case Holdup::CannotOpen:
        why = QStringLiteral("データベースファイル %1 を開けないため、学習記録をまだ保存できません。").arg(databasePath);
        when = QStringLiteral("開けるようになりしだい");
        break;
    }
    if (kept)
        return why + QStringLiteral("\n記録は保存待ちとして残しておき、%1保存します（遅くとも次にZELを起動したときに保存します）。")
                         .arg(when);
    return why
        + QStringLiteral("\n保存待ちのファイルにも書き込めなかったため、記録はまだどこにも保存されていません。\n"
                         "ZELを起動している間は保存を試み続けますが、保存できないままZELを終了すると、"
                         "この学習記録は失われます。");
}

QString RunSaveWorker::PointsUnsavedMessage(const QString &path)
{
    return QStringLiteral("インターネットランキング関連情報ファイルに得点を保存できませんでした。\n%1\n"
                          "学習記録はデータベースに保存しました。得点は保存待ちとして残しておき、このファイルに書き込めるように"
                          "なってから、次に学習を終えたときか次にZELを起動したときに保存します。"
                          "このファイルに書き込めるようにしてください。")
        .arg(path);
}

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
    ending_ = true;
    for (Done &done : done_) {
        for (const QString &text : done.messages)
            TraceError(text + u'\n');
        CountPoints(done);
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
    caller.databasePath = run.databasePath;
    caller.patience = new QTimer(this);
    caller.patience->setSingleShot(true);
    connect(caller.patience, &QTimer::timeout, this, [this, id] { ReportPending(id, Holdup::Lock); });
    caller.patience->start(setup_.patienceMsec);
    {
        std::lock_guard lock(mutex_);
        // The run's file is written before the run is handed over: from this moment on a
        // crash leaves the run pending, never lost, however long the worker is held up by a
        // turn at another run. Written under the lock, so that a read of the folder meanwhile
        // finds the run queued and leaves it be. A run whose file cannot be written is kept
        // in memory, and the worker writes its file again at each try.
        caller.kept = folder_.Keep(run);
        if (caller.kept)
            Step(TraceLines::kRunKept, run.token);
        queue_.push_back(Queued{id, std::move(run), caller.kept, 0, std::nullopt});
    }
    wake_.notify_all();
}

void RunSaveWorker::StopWaiting()
{
    std::vector<quint64> waiting;
    for (const auto &entry : callers_)
        waiting.push_back(entry.first);
    for (quint64 id : waiting)
        ReportPending(id, Holdup::Lock);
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

void RunSaveWorker::Step(const char *line, const QString &token)
{
    Trace(QString::fromLatin1(line) + token + u'\n');
    if (setup_.stepTaken)
        setup_.stepTaken(line, token);
}

// ---- On the worker thread ----

void RunSaveWorker::Work()
{
    clock_.start();
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stop_ && !readFolder_ && !NextReady(clock_.elapsed())) {
            if (const std::optional<qint64> retry = NextRetry())
                wake_.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(1, *retry - clock_.elapsed())));
            else
                wake_.wait(lock);
        }
        if (stop_)
            break;
        if (readFolder_) {
            ReadPendingFolder(lock);
            continue;
        }
        if (const std::optional<size_t> index = NextReady(clock_.elapsed()))
            TakeTurn(lock, *index);
    }
    connection_.reset();
}

std::optional<size_t> RunSaveWorker::NextReady(qint64 nowMsec) const
{
    for (size_t i = 0; i < queue_.size(); ++i) {
        if (queue_[i].retryAtMsec <= nowMsec)
            return i;
    }
    return std::nullopt;
}

std::optional<qint64> RunSaveWorker::NextRetry() const
{
    std::optional<qint64> next;
    for (const Queued &queued : queue_) {
        if (queued.retryAtMsec > 0)
            next = next ? std::min(*next, queued.retryAtMsec) : queued.retryAtMsec;
    }
    return next;
}

// Only this thread takes runs off the queue, so the run's place stays its own while the
// lock is let go for the try.
void RunSaveWorker::TakeTurn(std::unique_lock<std::mutex> &lock, size_t index)
{
    const FinishedRun run = queue_[index].run;
    const quint64 id = queue_[index].id;
    bool kept = queue_[index].kept;
    lock.unlock();
    if (!kept && folder_.Keep(run)) {
        kept = true;
        Step(TraceLines::kRunKept, run.token);
    }
    Attempt attempt = TryToLand(run);
    lock.lock();
    Queued &queued = queue_[index];
    queued.kept = kept;
    if (attempt.done) {
        attempt.done->id = id;
        queue_.erase(queue_.begin() + qsizetype(index));
        done_.push_back(std::move(*attempt.done));
        QMetaObject::invokeMethod(this, &RunSaveWorker::Deliver, Qt::QueuedConnection);
        return;
    }
    if (attempt.holdup == Holdup::Lock) {
        queued.retryAtMsec = 0;
        queued.holdup = Holdup::Lock;
        return;
    }
    // Timed from the end of its try.
    queued.retryAtMsec = clock_.elapsed() + setup_.retryMsec;
    if (queued.holdup != attempt.holdup) {
        held_.push_back(Held{id, *attempt.holdup, kept, run.databasePath});
        QMetaObject::invokeMethod(this, &RunSaveWorker::Deliver, Qt::QueuedConnection);
    }
    queued.holdup = attempt.holdup;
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
            queue_.push_back(Queued{0, std::move(run), true, 0, std::nullopt});
    }
    if (!contents.setAside.isEmpty()) {
        setAside_ << contents.setAside;
        QMetaObject::invokeMethod(this, &RunSaveWorker::Deliver, Qt::QueuedConnection);
    }
}

RunSaveWorker::Attempt RunSaveWorker::TryToLand(const FinishedRun &run)
{
    Attempt attempt;
    attempt.holdup = OpenDatabase(run.databasePath);
    if (attempt.holdup)
        return attempt;
    FinishedRunLanding landing(sqliteplus::NewStatement(*connection_), run,
                               RunLogWriter::PointStatistics{setup_.points, QString(), setup_.pointsFilePath});
    switch (landing.Land()) {
    case FinishedRunLanding::Outcome::LockTaken:
        attempt.holdup = Holdup::Lock;
        return attempt;
    case FinishedRunLanding::Outcome::CannotWrite:
        // A file that failed to write may have left the connection's view of it behind:
        // the next try opens it afresh.
        connection_.reset();
        openPath_.clear();
        attempt.holdup = Holdup::Disk;
        return attempt;
    case FinishedRunLanding::Outcome::Saved:
        Step(TraceLines::kRunCommitted, run.token);
        attempt.done = Done{0, Landing::Saved, run.token, run.userName, landing.Messages(), landing.Notice(),
                            landing.Points()};
        return attempt;
    case FinishedRunLanding::Outcome::NotSaved:
        attempt.done = Done{0, Landing::NotSaved, run.token, run.userName, landing.Messages(), landing.Notice(),
                            std::nullopt};
        return attempt;
    }
    return attempt;
}

std::optional<RunSaveWorker::Holdup> RunSaveWorker::OpenDatabase(const QString &path)
{
    if (connection_ && openPath_ == path)
        return std::nullopt;
    connection_ = std::make_unique<sqliteplus::Connection>();
    openPath_ = path;
    // Opening reads the file, which another program's exclusive lock holds up like any
    // statement: the open waits one turn, and a lock still held then is a lock, not a file
    // that cannot be opened.
    connection_->SetBusyTimeout(kTurnMsec);
    try {
        connection_->Open(path);
    } catch (const sqliteplus::ConnectionException &e) {
        connection_.reset();
        openPath_.clear();
        if (e.IsBusy())
            return Holdup::Lock;
        TraceSqliteException(e);
        return Holdup::CannotOpen;
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        connection_.reset();
        openPath_.clear();
        return Holdup::CannotOpen;
    }
    return std::nullopt;
}

// ---- On the UI thread ----

void RunSaveWorker::Deliver()
{
    std::vector<Done> landed;
    std::vector<Held> held;
    QStringList setAside;
    {
        std::lock_guard lock(mutex_);
        landed.swap(done_);
        held.swap(held_);
        setAside.swap(setAside_);
    }
    if (!setAside.isEmpty())
        setup_.messages.ShowError(PendingRunFolder::SetAsideMessage(setAside));
    for (const Held &run : held) {
        const auto caller = callers_.find(run.id);
        if (caller != callers_.end()) {
            caller->second.kept = run.kept;
            ReportPending(run.id, run.holdup);
        } else if (run.id == 0) {
            // A run of the pending folder: the learner hears why it still waits.
            Inform(PendingMessage(run.holdup, run.kept, run.databasePath));
        }
    }
    for (Done &done : landed) {
        CountPoints(done);
        for (const QString &text : done.messages)
            setup_.messages.ShowError(text);
        Report(done.id, done.landing, done.notice);
    }
}

// The run's points go to the point statistics file once, by its token, before its pending
// file goes: a crash in between leaves the run pending, and its next landing finds the
// points counted or adds them. Points that could not be saved stay in memory, their runs
// pending, until a save takes them: then every run whose points it carried is forgotten,
// so that none waits on to be judged again at the next start.
void RunSaveWorker::CountPoints(const Done &done)
{
    if (done.landing == Landing::Saved && done.points) {
        PointInfoFile &points = setup_.points;
        if (!points.HasCounted(done.token, done.userName, *done.points)) {
            RunLogWriter::GetPointInfo(points, done.userName).AddRun(*done.points);
            points.NoteCounted(done.token);
            pointsUnsaved_ << done.token;
            SavePoints();
            return;
        }
        if (pointsUnsaved_.contains(done.token))
            return;
        Step(TraceLines::kRunPointsSaved, done.token);
    }
    Forget(done.token);
}

void RunSaveWorker::SavePoints()
{
    PointInfoFile &points = setup_.points;
    if (!points.Save(setup_.pointsFilePath)) {
        TraceErrorPrintf("SaveRunLogs() : cannot save %s\n", qPrintable(setup_.pointsFilePath));
        TellPointsUnsaved();
        return;
    }
    toldPointsUnsaved_ = false;
    if (points.CountedRunsUnsaved() && !toldCountedRunsUnsaved_) {
        toldCountedRunsUnsaved_ = true;
        Inform(PointInfoFile::CountedRunsUnsavedMessage(setup_.pointsFilePath));
    }
    for (const QString &token : std::exchange(pointsUnsaved_, {})) {
        Step(TraceLines::kRunPointsSaved, token);
        Forget(token);
    }
}

// Once while the file stays unwritable, not again at every later run; a file that was
// written since and fails anew is told anew.
void RunSaveWorker::TellPointsUnsaved()
{
    if (toldPointsUnsaved_)
        return;
    toldPointsUnsaved_ = true;
    const QString text = PointsUnsavedMessage(setup_.pointsFilePath);
    if (ending_)
        TraceError(text + u'\n');
    else
        setup_.messages.ShowError(text);
}

void RunSaveWorker::Forget(const QString &token)
{
    if (folder_.Forget(token))
        Step(TraceLines::kRunForgotten, token);
}

void RunSaveWorker::Report(quint64 id, Landing landing, const QString &notice)
{
    std::optional<Caller> caller = TakeCaller(id);
    if (!caller) {
        if (landing != Landing::Saved)
            return;
        emit PendingRunLanded();
        if (toldUnkept_.erase(id) > 0)
            Inform(kLandedAfterAllMessage);
        if (!notice.isEmpty())
            Inform(notice);
        return;
    }
    if (caller->receiver && caller->landed)
        caller->landed(landing, notice);
}

void RunSaveWorker::ReportPending(quint64 id, Holdup holdup)
{
    // Taken first: should the run land while the caller tells the learner, it counts as
    // one that landed in the background.
    std::optional<Caller> caller = TakeCaller(id);
    if (!caller)
        return;
    if (!caller->kept)
        toldUnkept_.insert(id);
    if (caller->receiver && caller->landed)
        caller->landed(Landing::Pending, PendingMessage(holdup, caller->kept, caller->databasePath));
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

void RunSaveWorker::Inform(const QString &text)
{
    if (setup_.notices)
        setup_.notices->ShowInformation(text);
    else
        Trace(text + u'\n');
}
