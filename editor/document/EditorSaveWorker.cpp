#include "editor/document/EditorSaveWorker.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "editor/document/DatabaseLock.h"
#include "platform/Trace.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>

EditorSaveWorker::EditorSaveWorker(QString databasePath, Job job, int patienceMsec)
    : databasePath_(std::move(databasePath)), job_(std::move(job)), patienceMsec_(patienceMsec)
{
}

EditorSaveWorker::Result EditorSaveWorker::Run(const Report &report)
{
    total_ = qint64(job_.rows.size());
    const auto reportNow = [this, &report] {
        if (!report(CurrentProgress()))
            cancelled_ = true;
    };
    reportNow();
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([this] { result_ = Write(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, reportNow);
    thread->start();
    tick.start(kReportEveryMsec);
    // Input waits until the save has landed: the rows and edits being written are the
    // document's, and a progress window, once up, takes the input it needs when reported to.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    return result_;
}

EditorSaveWorker::Result EditorSaveWorker::Write()
{
    sqliteplus::Connection connection;
    try {
        connection.Open(databasePath_);
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        return Result(Outcome::CannotBegin);
    }
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    // The transaction keeps the pages it changes in memory, up to the connection's spill
    // threshold. The pages it only passes through (the tree above the set's rows) get as
    // much room, or the changed ones push them out and every row reads them again from
    // the file: ten times the time for a set of a million rows.
    ExecuteSql(handle, QStringLiteral("PRAGMA cache_size = -%1").arg(sqliteplus::Connection::kSpillThresholdBytes / 1024));
    waited_.start();
    for (;;) {
        if (std::optional<Result> result = TryOnce(connection, handle))
            return *result;
        if (waited_.elapsed() >= patienceMsec_)
            return Result(Outcome::GivenUp);
    }
}

std::optional<EditorSaveWorker::Result> EditorSaveWorker::TryOnce(sqliteplus::Connection &connection,
                                                                  const sqliteplus::StatementPtr &handle)
{
    if (cancelled_)
        return Result(Outcome::Cancelled);
    const int turn = TurnMsec();
    // The quick finder's queries take the same lock, so a save never waits at its commit
    // for one of them.
    Trace("DoFileSave() : entering critical-section\n");
    if (!DatabaseLock().tryLock(turn)) {
        NoteWaiting();
        return std::nullopt;
    }
    const std::unique_lock<QMutex> locked(DatabaseLock(), std::adopt_lock);
    Trace("DoFileSave() : entered critical-section\n");
    connection.SetBusyTimeout(turn);
    const bool begun = BeginTransaction(handle);
    // Inside the transaction a statement waits for readers as long as any statement does
    // (the commit waits for them to finish), but never past the save's patience.
    connection.SetBusyTimeout(int(std::min<qint64>(sqliteplus::Connection::kBusyTimeoutMsec, RemainingMsec())));
    if (!begun) {
        if (!LastFailureWasBusy(handle))
            return Result(Outcome::CannotBegin);
        NoteWaiting();
        return std::nullopt;
    }
    waiting_ = false;
    try {
        return WriteInTransaction(handle);
    } catch (const QString &) {
        // A model row that could not read itself: the save stops as a failed row write.
        return Fail(handle, Outcome::RowsFailed);
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return Fail(handle, Outcome::RowsFailed);
    }
}

// The new rows get their questions and the edits are written under the final ids, but the
// document takes those ids only once the commit has succeeded: after a failure its negative
// ids and edited questions stay as they were, ready for another try.
std::optional<EditorSaveWorker::Result> EditorSaveWorker::WriteInTransaction(const sqliteplus::StatementPtr &handle)
{
    Result result;
    int failedId = 0;
    if (!CreateNewRows(handle, result, failedId))
        return Fail(handle, Outcome::NewQuestionFailed, failedId);
    const auto progress = [this](qint64 done, qint64 total) {
        done_ = done;
        total_ = total;
        return !cancelled_;
    };
    if (!zdb3::LoadSection(handle, job_.sid).SetQuestions(result.rows, progress))
        return Fail(handle, Outcome::RowsFailed);
    done_ = total_.load();
    if (!SaveEditedQuestions(handle, result, failedId))
        return Fail(handle, Outcome::QuestionFailed, failedId);
    if (job_.stampSet)
        StampSet(handle);
    if (cancelled_) {
        RollbackTransaction(handle);
        return Result(Outcome::Cancelled);
    }
    // A commit refused because another program still reads has written nothing either.
    if (!ExecuteSql(handle, QStringLiteral("COMMIT")))
        return Fail(handle, Outcome::CommitFailed);
    result.outcome = Outcome::Saved;
    return result;
}

bool EditorSaveWorker::CreateNewRows(const sqliteplus::StatementPtr &handle, Result &result, int &failedId)
{
    result.rows = job_.rows;
    for (int &id : result.rows) {
        if (id >= 0)
            continue;
        const int qid = zdb3::CreateEmptyQuestion(handle);
        if (qid < 0) {
            failedId = id;
            return false;
        }
        Trace(QStringLiteral("added user-question : %1 -> %2\n").arg(id).arg(qid));
        result.newIds[id] = qid;
        id = qid;
    }
    return true;
}

bool EditorSaveWorker::SaveEditedQuestions(const sqliteplus::StatementPtr &handle, const Result &result,
                                           int &failedQid)
{
    std::map<int, const zdb3::Question *> byQid;
    for (const auto &[id, question] : job_.edited) {
        const auto renamed = result.newIds.find(id);
        if (id < 0 && renamed == result.newIds.end())
            continue; // an edit of a row that is no longer in the set
        byQid[id < 0 ? renamed->second : id] = &question;
    }
    for (const auto &[qid, question] : byQid) {
        zdb3::Question row(*question, handle);
        row.SetQid(qid);
        if (!row.Save()) {
            failedQid = qid;
            return false;
        }
        Trace(QStringLiteral("saved question : %1\n").arg(qid));
    }
    return true;
}

// Whether the row could be saved is not looked at: the set's times are no part of the edits.
void EditorSaveWorker::StampSet(const sqliteplus::StatementPtr &handle)
{
    zdb3::ElementInfo info = zdb3::LoadElementInfo(handle, job_.sid);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    info.SetUtime(now);
    if (info.GetCtime() == 0)
        info.SetCtime(now);
    info.Save();
}

std::optional<EditorSaveWorker::Result> EditorSaveWorker::Fail(const sqliteplus::StatementPtr &handle,
                                                               Outcome outcome, int failedId)
{
    // Taken before the rollback, which leaves its own result on the connection.
    const bool busy = LastFailureWasBusy(handle);
    RollbackTransaction(handle);
    if (cancelled_)
        return Result(Outcome::Cancelled);
    if (busy) {
        NoteWaiting();
        return std::nullopt;
    }
    return Result(outcome, failedId);
}

qint64 EditorSaveWorker::RemainingMsec() const
{
    return std::max<qint64>(1, patienceMsec_ - waited_.elapsed());
}

int EditorSaveWorker::TurnMsec() const
{
    return int(std::min<qint64>(RemainingMsec(), kTurnMsec));
}

void EditorSaveWorker::NoteWaiting()
{
    waiting_ = true;
    waitedMsec_ = waited_.elapsed();
}

EditorSaveWorker::Progress EditorSaveWorker::CurrentProgress() const
{
    return {waiting_, waitedMsec_, done_, total_};
}
