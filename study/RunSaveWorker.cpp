#include "study/RunSaveWorker.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/Section.h"
#include "platform/RandomSource.h"
#include "platform/RunMessagePort.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <optional>

namespace {

const QString kCannotBegin = QStringLiteral("更新を開始できませんでした");

// The messages of a save on the worker, shown on the UI thread when it lands.
class KeptMessages : public RunMessageSink
{
public:
    void ShowError(const QString &text) override { texts << text; }
    QStringList texts;
};

// The run's sample question is drawn on the worker; its number is drawn beforehand from the
// program's source on the UI thread, so that the source is never used from two threads and
// gives the sequence it gives when the save runs on the UI thread.
class DrawnBeforehand : public RandomSource
{
public:
    explicit DrawnBeforehand(int number) : number_(number) {}
    int Next() override { return number_; }

private:
    int number_;
};

} // namespace

// What one save carries to the worker and back. The connection comes first so that it is
// closed after the writer's statements.
struct RunSaveWorker::Job
{
    Job(const zdb3::DailyLog &run, int drawn) : log(nullptr, run.GetDid(), run.GetLid()), random(drawn)
    {
        log.StartTime = run.StartTime;
        log.EndTime = run.EndTime;
        log.Strokes = run.Strokes;
        log.questions = run.questions;
    }

    sqliteplus::Connection connection;
    zdb3::DailyLog log;
    std::vector<int> trashQids;
    int points = 0;
    int keystrokes = 0;
    qint64 now = 0;
    KeptMessages messages;
    DrawnBeforehand random;
    std::function<void(bool)> landed;
    // Made on the worker; its point statistics are touched only on the UI thread.
    std::optional<RunLogWriter> writer;
    bool saved = false;
};

RunSaveWorker::RunSaveWorker(QString databasePath, const StudyContext &context, RunMessageSink &messages,
                             RandomSource &random, RunLogWriter::PointStatistics points, QObject *parent)
    : QObject(parent)
    , databasePath_(std::move(databasePath))
    , context_(context)
    , messages_(messages)
    , random_(random)
    , points_(std::move(points))
{
}

RunSaveWorker::~RunSaveWorker()
{
    WaitForThread();
    if (job_ && job_->writer)
        job_->writer->AddSavedRunToPointStatistics();
}

void RunSaveWorker::Save(const zdb3::DailyLog &log, const std::vector<int> &trashQids, int points, int keystrokes,
                         qint64 now, std::function<void(bool saved)> landed)
{
    // A run without questions or trash writes nothing: the window closes at once, as it
    // did before any save went to a worker.
    if (log.questions.empty() && trashQids.empty()) {
        landed(true);
        return;
    }
    WaitForThread();
    job_ = std::make_unique<Job>(log, random_.Next());
    job_->trashQids = trashQids;
    job_->points = points;
    job_->keystrokes = keystrokes;
    job_->now = now;
    job_->landed = std::move(landed);
    thread_.reset(QThread::create([this, job = job_.get()] {
        Write(*job);
        QMetaObject::invokeMethod(this, &RunSaveWorker::Land, Qt::QueuedConnection);
    }));
    thread_->start();
}

void RunSaveWorker::Write(Job &job)
{
    try {
        job.connection.Open(databasePath_);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        job.messages.ShowError(kCannotBegin);
        return;
    }
    MoveToTrash(job);
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(job.connection);
    job.writer.emplace(handle, context_, job.messages, job.random, points_);
    QElapsedTimer waited;
    waited.start();
    RunLogWriter::Outcome outcome;
    // A save that found another program holding the lock through the whole busy time-out
    // never began its transaction: trying again writes the run whole.
    do {
        job.messages.texts.clear();
        outcome = job.writer->SaveRecords(job.log, job.points, job.keystrokes, job.now);
    } while (outcome == RunLogWriter::Outcome::NotStarted && LastFailureWasBusy(handle)
             && waited.elapsed() < kPatienceMsec);
    job.saved = outcome == RunLogWriter::Outcome::Saved;
}

void RunSaveWorker::MoveToTrash(Job &job)
{
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(job.connection);
    zdb3::Section section(handle, context_.sid);
    // Each move waits for another program's write lock up to the busy time-out. A question
    // that cannot be moved stays in its set; the run's records are written all the same
    // (the failure is on the standard error stream). Leaving the set and entering the trash
    // box are one transaction, so a question refused by the trash box is never lost from both.
    for (int qid : job.trashQids) {
        if (!BeginTransaction(handle))
            continue;
        if (!section.MoveQuestionToTrash(qid, job.log.EndTime) || !CommitTransaction(handle))
            RollbackTransaction(handle);
    }
}

void RunSaveWorker::Land()
{
    WaitForThread();
    if (!job_)
        return;
    std::unique_ptr<Job> job = std::move(job_);
    for (const QString &text : job->messages.texts)
        messages_.ShowError(text);
    if (job->writer)
        job->writer->AddSavedRunToPointStatistics();
    if (job->landed)
        job->landed(job->saved);
}

void RunSaveWorker::WaitForThread()
{
    if (!thread_)
        return;
    thread_->wait();
    thread_.reset();
}
