/*
 * Commits the connection's open transaction on a second thread so the calling thread stays free.
 * The caller waits in steps of kCommitTryMsec and calls whileWaiting between them, while the
 * committer retries COMMIT as long as SQLite answers busy. The retries end when patienceMsec has
 * passed or the caller asks to stop. The threads share only CommitState, under its mutex. A failed
 * commit is rolled back, and lockTaken reports whether it failed busy.
 */
#include "db/CommitWhileAnswering.h"

#include "db/ScopedBusyTimeout.h"
#include "db/SqlRoutines.h"
#include "platform/Trace.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// What the committing thread and the waiting one share.
struct CommitState
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool stop = false;
    int result = SQLITE_BUSY;
};

// On the committing thread. The text goes straight to SQLite: the connection's compiled
// statements are the calling thread's, which may read through them meanwhile.
void CommitUntilDone(sqlite3 *connection, int patienceMsec, CommitState &state)
{
    QElapsedTimer waited;
    waited.start();
    int result = SQLITE_BUSY;
    for (;;) {
        result = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        // Any answer but busy ends the tries at once, as does a spent patience; stop is read under
        // the mutex.
        if (result != SQLITE_BUSY || waited.elapsed() >= patienceMsec)
            break;
        std::lock_guard lock(state.mutex);
        if (state.stop)
            break;
    }
    std::lock_guard lock(state.mutex);
    state.result = result;
    state.done = true;
    state.ended.notify_all();
}

} // namespace

bool CommitWhileAnswering(const sqliteplus::StatementPtr &handle, int patienceMsec,
                          const std::function<bool()> &whileWaiting, bool *lockTaken)
{
    sqliteplus::Connection &connection = *handle->GetConnection();
    CommitState state;
    {
        // The block ends after the join, so tries is held only while the committer may still run
        // COMMIT.
        const ScopedBusyTimeout tries(connection, kCommitTryMsec);
        std::thread committer(CommitUntilDone, connection.Handle(), patienceMsec, std::ref(state));
        for (;;) {
            {
                std::unique_lock lock(state.mutex);
                if (state.ended.wait_for(lock, std::chrono::milliseconds(kCommitTryMsec), [&state] { return state.done; }))
                    break;
            }
            // With no callback the wait goes on; a false answer sets stop, yet the loop still
            // waits for done, so state outlives the thread.
            const bool goOn = !whileWaiting || whileWaiting();
            if (!goOn) {
                std::lock_guard lock(state.mutex);
                state.stop = true;
            }
        }
        committer.join();
    }
    if (lockTaken)
        *lockTaken = state.result == SQLITE_BUSY;
    if (state.result == SQLITE_OK)
        return true;
    TraceErrorPrintf("sql : COMMIT\nCommit : %s\n", sqlite3_errstr(state.result));
    RollbackTransaction(handle);
    return false;
}

QString DatabaseInUseText()
{
    return QStringLiteral("データベースのファイルを他のプログラムが使用中のため，書き込めませんでした．");
}
