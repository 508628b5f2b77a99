#include "planning/smartlearning/CurveWorker.h"

#include "db/LockPatience.h"
#include "db/OpenConnection.h"
#include "db/ReadSnapshot.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/smartlearning/ForgettingCurves.h"
#include "planning/smartlearning/GraphTimeAxis.h"

#include <optional>

CurveWorker::CurveWorker(QObject *parent, Calculation calculation)
    : QObject(parent), calculation_(std::move(calculation))
{
}

CurveWorker::~CurveWorker()
{
    Stop();
}

void CurveWorker::Start(const CurveRequest &request)
{
    Stop();
    stop_ = false;
    busy_ = true;
    const int generation = ++generation_;
    thread_.reset(QThread::create([this, request, generation] { Run(request, generation); }));
    // Below the window's thread, but never the idle class: on a busy machine that class gets
    // no time at all, and a new curve would wait for the old one to stop for as long.
    thread_->start(QThread::LowPriority);
}

void CurveWorker::Stop()
{
    if (!thread_)
        return;
    stop_ = true;
    // An interrupt that comes before the query starts is lost: it is repeated until the
    // thread has ended.
    while (!thread_->wait(10)) {
        std::lock_guard lock(connectionMutex_);
        if (connection_)
            connection_->Interrupt();
    }
    thread_.reset();
    // A hand-over still queued belongs to the stopped calculation.
    ++generation_;
    busy_ = false;
    waitsForDatabase_ = false;
}

bool CurveWorker::Calculate(const CurveRequest &request, CurveData &data, const std::atomic<bool> *stop,
                            sqliteplus::Connection &connection)
{
    data.axis = BuildTimeAxis(request.periodDays, request.now);
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    std::vector<int> qids;
    if (!zdb3::GetNonEmptyQuestionIds(handle, qids, request.sid))
        return false;
    std::map<int, RetentionPoints> histories;
    if (!RetentionHistory::ReadList(handle, request.uid, request.sid, qids, histories, stop))
        return false;
    data.average = ForgettingCurves::AverageCurve(histories, int(qids.size()), data.axis.front(), data.axis.back(), stop);
    std::vector<ForgettingCurves::StudyRun> runs;
    if (!ForgettingCurves::ReadStudyRuns(handle, request.uid, request.sid, runs))
        return false;
    data.studySeconds = ForgettingCurves::StudySecondsPerInterval(runs, data.axis);
    return !stop->load();
}

bool CurveWorker::CalculateQuestion(const CurveRequest &request, CurveData &data, const std::atomic<bool> *stop,
                                    sqliteplus::Connection &connection)
{
    data.axis = BuildTimeAxis(request.periodDays, request.now);
    std::map<int, RetentionPoints> histories;
    if (!RetentionHistory::Read(sqliteplus::NewStatement(connection), request.uid, {request.qid}, histories))
        return false;
    const auto found = histories.find(request.qid);
    data.questionStudied = found != histories.end();
    if (data.questionStudied)
        data.question = ForgettingCurves::QuestionCurve(found->second, data.axis.front(), data.axis.back());
    return !stop->load();
}

void CurveWorker::TellWaiting(int generation, bool &told)
{
    if (told)
        return;
    told = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != generation_)
                return;
            waitsForDatabase_ = true;
            emit Waiting();
        },
        Qt::QueuedConnection);
}

void CurveWorker::Run(const CurveRequest &request, int generation)
{
    CurveData data;
    bool complete = false;
    bool toldWaiting = false;
    const auto heldOut = [this, generation, &toldWaiting] { TellWaiting(generation, toldWaiting); };
    {
        sqliteplus::Connection connection;
        // While another program holds the database the curve waits for it here, in turns
        // short enough that a stop (which the UI thread waits for) is seen between them: a
        // statement's wait for the lock is not cut short by an interrupt. Once the read
        // snapshot is taken, no read inside it waits.
        connection.SetBusyTimeout(kStoppableTurnMsec);
        try {
            std::optional<ReadSnapshot> snapshot;
            if (OpenWhenFree(connection, request.databasePath, stop_, heldOut)) {
                {
                    std::lock_guard lock(connectionMutex_);
                    connection_ = &connection;
                }
                while (!stop_ && !(snapshot.emplace(connection, kStoppableTurnMsec), snapshot->Taken())) {
                    snapshot.reset();
                    heldOut();
                }
            }
            complete = snapshot && !stop_ && calculation_(request, data, &stop_, connection);
        } catch (const sqliteplus::SqliteException &e) {
            TraceSqliteException(e);
        }
        std::lock_guard lock(connectionMutex_);
        connection_ = nullptr;
    }
    QMetaObject::invokeMethod(
        this,
        [this, data = std::move(data), complete, generation]() mutable {
            if (generation != generation_)
                return;
            busy_ = false;
            waitsForDatabase_ = false;
            if (complete)
                data_ = std::move(data);
            emit Finished(complete);
        },
        Qt::QueuedConnection);
}
