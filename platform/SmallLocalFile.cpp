#include "platform/SmallLocalFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Status = SmallLocalFile::Status;

// What the entry's status says; Read for a regular file within the bound.
Status Judge(const struct stat &info, qint64 maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return Status::NotRegularFile;
    return info.st_size > maxBytes ? Status::TooLarge : Status::Read;
}

// Status of a failed stat or open.
Status FromError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Status::Missing;
    // A link opened without following it, and a socket, which cannot be opened at all.
    case ELOOP:
    case ENXIO:
        return Status::NotRegularFile;
    default:
        return Status::Unreadable;
    }
}

// Reads into the whole of buffer, or up to the end of the file; the bytes read, or -1.
qsizetype ReadInto(int fd, QByteArray &buffer)
{
    qsizetype filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, size_t(buffer.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

SmallLocalFile::Contents ReadOpened(int fd, qint64 maxBytes)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return {Status::Unreadable, {}};
    if (const Status judged = Judge(info, maxBytes); judged != Status::Read)
        return {judged, {}};
    // One byte more than its size: a file that grew meanwhile is not taken.
    QByteArray buffer(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    const qsizetype read = ReadInto(fd, buffer);
    if (read < 0)
        return {Status::Unreadable, {}};
    if (read > info.st_size)
        return {Status::TooLarge, {}};
    buffer.truncate(read);
    return {Status::Read, buffer};
}

} // namespace

SmallLocalFile::Contents SmallLocalFile::Read(const QString &path, qint64 maxBytes, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    const bool follow = links == Links::Follow;
    struct stat info;
    if ((follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return {FromError(errno), {}};
    if (const Status judged = Judge(info, maxBytes); judged != Status::Read)
        return {judged, {}};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return {FromError(errno), {}};
    Contents contents = ReadOpened(fd, maxBytes);
    ::close(fd);
    return contents;
}
