#pragma once

#include <QRecursiveMutex>

// The one process-wide lock around the study dialog's skin: its Lua state, its fonts and
// pictures, and the drawing into its back buffer. Holding a SkinLock holds the lock for
// the object's life. It is recursive, because the windows opened from the study dialog
// (options, question list, message boxes) let it repaint on the same thread while the
// lock is already held.
class SkinLock
{
public:
    SkinLock() { Mutex().lock(); }
    ~SkinLock() { Mutex().unlock(); }
    SkinLock(const SkinLock &) = delete;
    SkinLock &operator=(const SkinLock &) = delete;

    static QRecursiveMutex &Mutex();
};
