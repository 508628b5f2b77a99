#include "platform/FileLock.h"

#include "platform/RuntimeDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// One lock per shared file, named after its full path, among the program's other locks in
// the private runtime folder: nothing is left beside the file itself.
QString LockPathOf(const QString &path)
{
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    return RuntimeDir::FilePath(QStringLiteral("file-%1.lock").arg(QString::fromLatin1(digest)));
}

} // namespace

FileLock::FileLock(const QString &path)
{
    const QString lockPath = LockPathOf(path);
    if (lockPath.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(lockPath);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the descriptor releases the lock
}
