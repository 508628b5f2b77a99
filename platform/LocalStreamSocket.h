#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

// The client end of a Unix-domain stream socket at a full path, used blocking: every call
// waits at most its time-out. The programs' senders need no more than this, and it keeps
// them off the network library and the shared libraries it brings along. The descriptor is
// closed on exec, so a program started meanwhile does not keep a conversation open, and a
// peer that has gone away makes a write fail instead of raising SIGPIPE.
class LocalStreamSocket
{
public:
    enum class Error {
        None,
        NotFound,     // no socket at the path
        Refused,      // a socket file nobody listens on, or not a socket at all
        BadPath,      // longer than a socket address holds, or a NUL inside: never cut short
        TimedOut,
        Closed,       // the peer ended the stream
        Failed,       // any other error of the system
    };

    LocalStreamSocket() = default;
    ~LocalStreamSocket();
    LocalStreamSocket(const LocalStreamSocket &) = delete;
    LocalStreamSocket &operator=(const LocalStreamSocket &) = delete;

    // Where the name of a socket lives: a path in the file system, or the abstract namespace
    // of Linux, where a name is no file (message buses often listen there).
    enum class Namespace { FileSystem, Abstract };

    // Closes any earlier connection first.
    bool Connect(const QString &path, int timeoutMs, Namespace where = Namespace::FileSystem);

    // True when every byte was handed to the peer in time.
    bool Write(const QByteArray &bytes, int timeoutMs);

    // Waits at most timeoutMs for bytes and returns those that are there, up to 64 KiB a call.
    // Empty when none came in time or the peer ended the stream; LastError() tells which.
    QByteArray Read(int timeoutMs);
    // The same, waiting until the deadline: a conversation's several reads share one wait.
    QByteArray Read(const QDeadlineTimer &deadline);

    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    Error LastError() const { return error_; }

private:
    bool ConnectOnce(const QByteArray &address, Namespace where, const QDeadlineTimer &deadline);
    bool WaitFor(short events, const QDeadlineTimer &deadline);
    bool Fail(Error error);

    int fd_ = -1;
    Error error_ = Error::None;
};
