#include "platform/LocalStreamSocket.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Room for the path and its terminating NUL in a socket address.
constexpr qsizetype kMaxPathBytes = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;
// What one Read takes at most; a caller that needs more reads again.
constexpr qsizetype kReadChunk = 64 * 1024;

LocalStreamSocket::Error ConnectError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return LocalStreamSocket::Error::NotFound;
    case ECONNREFUSED:
        return LocalStreamSocket::Error::Refused;
    case EAGAIN:
    case EINPROGRESS:
        return LocalStreamSocket::Error::TimedOut;
    default:
        return LocalStreamSocket::Error::Failed;
    }
}

LocalStreamSocket::Error StreamError(int error)
{
    return error == EPIPE || error == ECONNRESET ? LocalStreamSocket::Error::Closed : LocalStreamSocket::Error::Failed;
}

} // namespace

LocalStreamSocket::~LocalStreamSocket()
{
    Close();
}

bool LocalStreamSocket::Connect(const QString &path, int timeoutMs, Namespace where)
{
    Close();
    error_ = Error::None;
    const QByteArray address = QFile::encodeName(path);
    if (address.isEmpty())
        return Fail(Error::NotFound);
    // An abstract name's leading NUL takes the room of a path's terminating one.
    if (address.size() > kMaxPathBytes || address.contains('\0'))
        return Fail(Error::BadPath);
    const QDeadlineTimer deadline(timeoutMs);
    // A signal that interrupts the wait for a full queue leaves the socket in no state we
    // can rely on: try again on a new one within what is left of the time.
    while (!ConnectOnce(address, where, deadline)) {
        if (errno != EINTR)
            return Fail(ConnectError(errno));
    }
    // From here on every wait is a poll with its own time-out.
    if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK) != 0) {
        Close();
        return Fail(Error::Failed);
    }
    return true;
}

bool LocalStreamSocket::ConnectOnce(const QByteArray &address, Namespace where, const QDeadlineTimer &deadline)
{
    Close();
    const qint64 remainingMs = deadline.remainingTime();
    if (remainingMs == 0) {
        errno = EAGAIN;
        return false;
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    // A blocking connect waits for room in a listener's full queue at most this long; no
    // time-out (forever) is written as zero.
    timeval wait{};
    if (remainingMs > 0) {
        wait.tv_sec = time_t(remainingMs / 1000);
        wait.tv_usec = suseconds_t(remainingMs % 1000 * 1000);
    }
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    const size_t start = where == Namespace::Abstract ? 1 : 0;
    std::memcpy(target.sun_path + start, address.constData(), size_t(address.size()));
    // A path ends at its NUL; an abstract name is exactly its bytes after the leading NUL.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(address.size()) + 1);
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) == 0
        && ::connect(fd_, reinterpret_cast<const sockaddr *>(&target), length) == 0)
        return true;
    const int error = errno;
    Close();
    errno = error;
    return false;
}

bool LocalStreamSocket::Write(const QByteArray &bytes, int timeoutMs)
{
    if (!IsOpen())
        return Fail(Error::Closed);
    error_ = Error::None;
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t sent = ::send(fd_, bytes.constData() + written, size_t(bytes.size() - written),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            written += sent;
        else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(POLLOUT, deadline))
                return false;
        } else if (errno != EINTR)
            return Fail(StreamError(errno));
    }
    return true;
}

QByteArray LocalStreamSocket::Read(int timeoutMs)
{
    return Read(QDeadlineTimer(timeoutMs));
}

QByteArray LocalStreamSocket::Read(const QDeadlineTimer &deadline)
{
    if (!IsOpen()) {
        Fail(Error::Closed);
        return {};
    }
    error_ = Error::None;
    QByteArray bytes(kReadChunk, Qt::Uninitialized);
    for (;;) {
        if (!WaitFor(POLLIN, deadline))
            return {};
        const ssize_t received = ::recv(fd_, bytes.data(), size_t(bytes.size()), MSG_DONTWAIT);
        if (received > 0) {
            bytes.truncate(received);
            return bytes;
        }
        if (received == 0) {
            Fail(Error::Closed);
            return {};
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            Fail(StreamError(errno));
            return {};
        }
    }
}

void LocalStreamSocket::Close()
{
    // Never retried on EINTR: the descriptor is released either way on Linux.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LocalStreamSocket::WaitFor(short events, const QDeadlineTimer &deadline)
{
    pollfd watched{fd_, events, 0};
    for (;;) {
        // A hang-up or an error also ends the wait: the call that follows reports it.
        const int ready = ::poll(&watched, 1, int(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0)
            return Fail(Error::TimedOut);
        if (errno != EINTR)
            return Fail(Error::Failed);
    }
}

bool LocalStreamSocket::Fail(Error error)
{
    error_ = error;
    return false;
}
