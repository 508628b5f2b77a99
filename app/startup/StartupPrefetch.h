#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Reads, on a connection and a thread of its own, what start-up would otherwise keep the
// learner waiting for: the usable question count of the set the main window will open
// with, then, once the window has shown, the warm-up query that brings the question texts
// into the file cache. The UI thread builds its windows meanwhile and takes the count when
// the main window asks for it. Stopping (or destroying it) interrupts the reads and waits
// for the thread.
class StartupPrefetch
{
public:
    StartupPrefetch() = default;
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch &) = delete;
    StartupPrefetch &operator=(const StartupPrefetch &) = delete;

    // Starts reading the database file at databasePath for the set at setPath (a path of
    // set names from the root). mainChanges is the main connection's change count now.
    void Start(const QString &databasePath, const QString &setPath, qint64 mainChanges);
    // The usable question count of set sid, waiting for it when it is still being read
    // (for another set only until the set's path has been looked up). Given once, and only
    // when it was read for that set and the main connection, whose change count is now
    // mainChanges, wrote nothing since the start: otherwise nothing.
    std::optional<int> TakeUsableCount(int sid, qint64 mainChanges);
    // Lets the warm-up query run after the count. Run beside the window's opening, it took
    // a core from it for texts nothing reads yet.
    void AllowWarmUp();
    bool HasWarmedUp() const { return warmedUp_; }
    void Stop();

    // Tests make the count wait, once the set's path has been looked up, until it is
    // released, so that they act while it is still being read.
    void HoldReadsForTest();
    void ReleaseReadsForTest();

private:
    void Run(const QString &databasePath, const QString &setPath);
    void PublishSid(int sid);
    void PublishCount(int sid, std::optional<int> usable);
    void WaitWhileHeld();
    // False when stopped first.
    bool WaitForWarmUp();

    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> warmedUp_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool sidKnown_ = false;
    bool countDone_ = false;
    bool countTaken_ = false;
    bool held_ = false;
    bool warmUpAllowed_ = false;
    int sid_ = -1;
    std::optional<int> usable_;
    qint64 mainChangesAtStart_ = 0;
};
