#include "platform/CSingleInstanceMutex.h"

#include "platform/RuntimeDir.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// IsHeldElsewhere has to take the lock for an instant to see whether it is free. A program
// starting in that instant must not take the probe for a running copy and end, so a
// refused Acquire looks again a few times before it gives up; a real holder keeps the lock
// far longer than this.
constexpr int kAcquireAttempts = 5;
constexpr auto kAcquireRetryDelay = std::chrono::milliseconds(5);

bool TryLock(int fd, int operation)
{
    while (flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

CSingleInstanceMutex::~CSingleInstanceMutex()
{
    ReleaseAndClose();
}

int CSingleInstanceMutex::OpenLockFile(const QString &name)
{
    const QString path = RuntimeDir::FilePath(name + QStringLiteral(".lock"));
    if (path.isEmpty())
        return -1;
    return open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool CSingleInstanceMutex::Acquire(const QString &name)
{
    if (m_owned)
        return false;
    Close();
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return false;
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(kAcquireRetryDelay);
        if (TryLock(fd, LOCK_EX)) {
            m_fd = fd;
            m_owned = true;
            return true;
        }
        if (errno != EWOULDBLOCK)
            break;
    }
    close(fd);
    return false;
}

bool CSingleInstanceMutex::Release()
{
    if (!m_owned)
        return false;
    if (flock(m_fd, LOCK_UN) != 0)
        return false;
    m_owned = false;
    return true;
}

bool CSingleInstanceMutex::Close()
{
    if (m_fd < 0)
        return false;
    close(m_fd);
    m_fd = -1;
    m_owned = false; // closing the last descriptor drops the lock too
    return true;
}

void CSingleInstanceMutex::ReleaseAndClose()
{
    Release();
    Close();
}

bool CSingleInstanceMutex::IsHeldElsewhere(const QString &name)
{
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return false;
    // A shared lock is enough to learn whether an exclusive holder exists, and two probes
    // running at once do not see each other as holders.
    const bool free = TryLock(fd, LOCK_SH);
    close(fd);
    return !free;
}
