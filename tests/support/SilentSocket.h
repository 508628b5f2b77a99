#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

// A bus that has hung: a Unix socket that takes every connection and never reads or answers,
// served from a thread of its own so that it stays so while the test's thread is held.
// Release() ends every connection it took, as a hung daemon that dies at last would.
class SilentSocket
{
public:
    SilentSocket()
    {
        const QByteArray path = QFile::encodeName(Path());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::pipe2(wake_, O_CLOEXEC) != 0
            || ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener_, 16) != 0)
            return;
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentSocket()
    {
        Release();
        if (thread_.joinable())
            thread_.join();
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    SilentSocket(const SilentSocket &) = delete;
    SilentSocket &operator=(const SilentSocket &) = delete;

    bool Listening() const { return thread_.joinable(); }
    QString Path() const { return folder_.filePath(QStringLiteral("bus")); }
    QString Address() const { return QStringLiteral("unix:path=") + Path(); }

    // May be called from any thread.
    void Release()
    {
        if (wake_[1] >= 0)
            (void)!::write(wake_[1], "x", 1);
    }

private:
    void Serve()
    {
        std::vector<int> taken;
        for (;;) {
            pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0)
                continue;
            if (watched[1].revents != 0)
                break;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                taken.push_back(connection);
        }
        for (int connection : taken)
            ::close(connection);
        ::shutdown(listener_, SHUT_RDWR);
    }

    QTemporaryDir folder_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};
