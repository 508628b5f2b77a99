/*
 * Runs the reads start-up needs early on its own thread and its own connection: the set path's id,
 * that set's usable question count, then a warm-up of question texts. The main thread starts the
 * work with Start, collects the count once with TakeUsableCount, lets the warm-up go with
 * AllowWarmUp and ends everything with Stop, which the destructor also calls. Results pass under
 * mutex_, and changed_ wakes every waiter. stopRequested_ is also read without the lock by the
 * connection's progress handler while a read is running.
 */
#include "app/startup/StartupPrefetch.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionQueries.h"
#include "db/zdb3/Section.h"

namespace {

// How often a running read looks whether it should stop, in virtual-machine steps.
constexpr int kStopCheckSteps = 1000;

} // namespace

StartupPrefetch::~StartupPrefetch()
{
    Stop();
}

void StartupPrefetch::Start(const QString &databasePath, const QString &setPath, qint64 mainChanges)
{
    // Any running thread is ended before the state is reset, so an old thread cannot publish into
    // the new run.
    Stop();
    stopRequested_ = false;
    warmedUp_ = false;
    {
        std::lock_guard lock(mutex_);
        warmUpAllowed_ = false;
        countDone_ = false;
        countTaken_ = false;
        sidKnown_ = false;
        sid_ = -1;
        usable_.reset();
        mainChangesAtStart_ = mainChanges;
    }
    thread_ = std::thread([this, databasePath, setPath] { Run(databasePath, setPath); });
}

std::optional<int> StartupPrefetch::TakeUsableCount(int sid, qint64 mainChanges)
{
    std::unique_lock lock(mutex_);
    // No count is given without a thread, after the first take, or when mainChanges differs from
    // the value given to Start.
    if (!thread_.joinable() || countTaken_ || mainChanges != mainChangesAtStart_)
        return std::nullopt;
    // Another set is known to be asked for as soon as the path has been looked up.
    changed_.wait(lock, [this, sid] { return countDone_ || (sidKnown_ && sid_ != sid); });
    // Marked taken even when no count is returned, so a second call gets nullopt at once.
    countTaken_ = true;
    // Example: Start with a set path that resolves to sid 12. Asked with sid 12, the call waits
    // for the count and returns it; asked with sid 7, it returns nullopt as soon as PublishSid has
    // published 12.
    return countDone_ && sid == sid_ ? usable_ : std::nullopt;
}

void StartupPrefetch::AllowWarmUp()
{
    {
        std::lock_guard lock(mutex_);
        warmUpAllowed_ = true;
    }
    changed_.notify_all();
}

void StartupPrefetch::Stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        // Stop also lifts a test hold, so the thread can reach its end and join cannot wait
        // forever.
        held_ = false;
    }
    changed_.notify_all();
    thread_.join();
}

void StartupPrefetch::HoldReadsForTest()
{
    std::lock_guard lock(mutex_);
    held_ = true;
}

void StartupPrefetch::ReleaseReadsForTest()
{
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

void StartupPrefetch::WaitWhileHeld()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !held_; });
}

bool StartupPrefetch::WaitForWarmUp()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return warmUpAllowed_ || stopRequested_; });
    // False when Stop came first, so the warm-up is skipped.
    return !stopRequested_;
}

void StartupPrefetch::Run(const QString &databasePath, const QString &setPath)
{
    int sid = -1;
    std::optional<int> usable;
    sqliteplus::Connection connection;
    try {
        connection.Open(databasePath);
        // The handler is polled every kStopCheckSteps virtual-machine steps, so a stop can cut a
        // long read short instead of waiting for it to finish.
        connection.SetProgressHandler(kStopCheckSteps, [this] { return stopRequested_.load(); });
        const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
        sid = zdb3::GetElementIdByPath(handle, zdb3::kRootFolderId, setPath);
        // Published before the count, so a TakeUsableCount for another sid can return without
        // waiting for the count.
        PublishSid(sid);
        WaitWhileHeld();
        // A negative sid (the path was not found) still publishes a count, with nullopt, so
        // waiters wake.
        if (sid >= 0 && !stopRequested_)
            usable = zdb3::Section(handle, sid).ReadUsableQuestionCount();
        // A count cut short by a stop is no count.
        PublishCount(sid, stopRequested_ ? std::nullopt : usable);
        if (WaitForWarmUp()) {
            zdb3::WarmUpQuestionTexts(handle);
            // The warm-up counts as done only when no stop came during it.
            warmedUp_ = !stopRequested_;
        }
    } catch (const sqliteplus::SqliteException &e) {
        TraceSqliteException(e);
        // Any SQLite failure publishes sid -1 with no count so waiters wake; PublishCount ignores
        // this when a count was already published.
        PublishCount(-1, std::nullopt);
    }
}

void StartupPrefetch::PublishSid(int sid)
{
    {
        std::lock_guard lock(mutex_);
        sidKnown_ = true;
        sid_ = sid;
    }
    changed_.notify_all();
}

void StartupPrefetch::PublishCount(int sid, std::optional<int> usable)
{
    {
        std::lock_guard lock(mutex_);
        // The first published count wins; later calls change nothing and wake nobody.
        if (countDone_)
            return;
        countDone_ = true;
        sidKnown_ = true;
        sid_ = sid;
        usable_ = usable;
    }
    changed_.notify_all();
}
