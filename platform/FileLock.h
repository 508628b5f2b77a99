#pragma once

#include <QString>

// An exclusive lock on "<path>.lock", held for the life of the object. Two programs that
// rewrite one shared file take it around their read-modify-write, so neither writes over
// the other's change. It waits for the other holder; the kernel drops the lock when a
// holder dies.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the lock file could not be made: the caller goes on unlocked, as a
    // read-only folder would fail the write anyway.
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
