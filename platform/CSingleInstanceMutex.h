#pragma once

#include <QString>

// A named lock held by one process at a time: an exclusive flock on
// <runtime dir>/<name>.lock. The kernel drops it when the holder dies, so a crashed program
// never leaves a stale lock behind.
class CSingleInstanceMutex
{
public:
    CSingleInstanceMutex() = default;
    ~CSingleInstanceMutex();
    CSingleInstanceMutex(const CSingleInstanceMutex &) = delete;
    CSingleInstanceMutex &operator=(const CSingleInstanceMutex &) = delete;

    // True when this object now holds the name; false when another holder has it (no
    // handle is left open then) or the lock file cannot be made.
    bool Acquire(const QString &name);
    // True when a held lock was given up; false when not owned.
    bool Release();
    // True when a handle was open and is now closed.
    bool Close();
    void ReleaseAndClose();

    bool IsOwned() const { return m_owned; }

    // Whether some other holder (another process, or another object here) has the name.
    static bool IsHeldElsewhere(const QString &name);

private:
    static int OpenLockFile(const QString &name);

    int m_fd = -1;
    bool m_owned = false;
};
