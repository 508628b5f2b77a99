#pragma once

#include <QString>

// An exclusive lock on a file's path, held for the life of the object. Two programs that
// rewrite one shared file take it around their read-modify-write, so neither writes over
// the other's change. It waits for the other holder; the kernel drops the lock when a
// holder dies. The lock lives in the runtime folder (RuntimeDir), named after the path.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the lock could not be made (no private runtime folder): the caller goes on
    // unlocked.
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
