/*
 * Drives LocalStreamSocket against Listener, a Unix stream socket built from plain POSIX calls:
 * bytes pass both ways, each failed connect, read or write ends within its limit and leaves the
 * matching Error in LastError, and an over-long path is refused. The fixture gives each test a
 * fresh temporary folder and socket.
 */
#include "platform/LocalStreamSocket.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Error = LocalStreamSocket::Error;

// A listening socket of the test's own. A connection waits in its queue until accepted,
// so a client on the test's thread connects without a second thread.
class Listener
{
public:
    Listener(const QString &path, int backlog = 4)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // address{} zeroed sun_path, so the copied name stays terminated when it is shorter than
        // sun_path; the longest-path test keeps one byte spare for that.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Listening is true only when both bind and listen succeed; a backlog of 0 lets the
        // time-out test fill the queue after few connections.
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                  && ::listen(fd_, backlog) == 0;
    }
    ~Listener()
    {
        if (peer_ >= 0)
            ::close(peer_);
        Stop();
    }

    bool Listening() const { return listening_; }
    // Leaves the socket file behind with nobody listening on it, as a program that died does.
    void Stop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Setting -1 makes a later Stop, such as the destructor's after an explicit one, close
        // nothing.
        fd_ = -1;
    }
    bool Accept()
    {
        // Tests call this only after a Connect succeeded, so a connection is already queued and
        // the blocking accept returns at once.
        peer_ = ::accept(fd_, nullptr, nullptr);
        return peer_ >= 0;
    }
    void Send(const QByteArray &bytes)
    {
        ASSERT_EQ(::send(peer_, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    }
    void HangUp()
    {
        ::close(peer_);
        peer_ = -1;
    }
    QByteArray Receive()
    {
        QByteArray bytes(4096, '\0');
        const ssize_t got = ::recv(peer_, bytes.data(), size_t(bytes.size()), 0);
        // One recv of at most 4096 bytes; an error gives an empty array, and so does an orderly
        // end of stream, whose length is zero.
        bytes.truncate(got < 0 ? 0 : got);
        return bytes;
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    bool listening_ = false;
};

class LocalStreamSocketTest : public ::testing::Test
{
protected:
    QString PathOf(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    LocalStreamSocket socket;
};

TEST_F(LocalStreamSocketTest, BytesGoBothWays)
{
    Listener listener(PathOf(QStringLiteral("peer")));
    ASSERT_TRUE(listener.Listening());
    ASSERT_TRUE(socket.Connect(PathOf(QStringLiteral("peer")), 1000));
    ASSERT_TRUE(listener.Accept());
    EXPECT_TRUE(socket.Write(QByteArrayLiteral("question"), 1000));
    EXPECT_EQ(listener.Receive(), QByteArrayLiteral("question"));
    listener.Send(QByteArrayLiteral("answer"));
    EXPECT_EQ(socket.Read(1000), QByteArrayLiteral("answer"));
    EXPECT_EQ(socket.LastError(), Error::None);
}

TEST_F(LocalStreamSocketTest, AConnectionThatCannotBeMadeSaysWhy)
{
    Listener stale(PathOf(QStringLiteral("stale")));
    ASSERT_TRUE(stale.Listening());
    stale.Stop();
    QFile plain(PathOf(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case
    {
        QString path;
        Error error;
    };
    // A missing path, file or folder reads as NotFound; an embedded NUL is BadPath, since sun_path
    // would end the name at that byte.
    const Case cases[] = {
        {QString(), Error::NotFound},
        {PathOf(QStringLiteral("nobody")), Error::NotFound},
        {PathOf(QStringLiteral("no-folder/peer")), Error::NotFound},
        {PathOf(QStringLiteral("stale")), Error::Refused},
        {PathOf(QStringLiteral("plain")), Error::Refused},
        {PathOf(QStringLiteral("stale")) + QChar(u'\0') + QStringLiteral("x"), Error::BadPath},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(socket.Connect(c.path, 1000)) << c.path.toStdString();
        EXPECT_EQ(socket.LastError(), c.error) << c.path.toStdString();
        EXPECT_FALSE(socket.IsOpen());
    }
}

TEST_F(LocalStreamSocketTest, APathLongerThanAnAddressHoldsIsNeverCutShort)
{
    // A listener at exactly the longest path an address holds: the same path with one
    // more character must not reach it.
    const int room = int(sizeof(sockaddr_un::sun_path)) - 1;
    const QString prefix = folder.path() + u'/';
    // The padding brings the path to exactly room bytes: with Linux's 108-byte sun_path, room is
    // 107, leaving one byte for the terminating zero.
    const QString longest = prefix + QString(room - prefix.size(), u'p');
    ASSERT_EQ(QFile::encodeName(longest).size(), room);
    Listener listener(longest);
    ASSERT_TRUE(listener.Listening());
    EXPECT_TRUE(socket.Connect(longest, 1000));
    // If the extra byte were dropped, this would reach the listener at longest, so failing with
    // BadPath shows the path was not cut.
    EXPECT_FALSE(socket.Connect(longest + u'q', 1000));
    EXPECT_EQ(socket.LastError(), Error::BadPath);
}

TEST_F(LocalStreamSocketTest, EveryWaitEndsAtItsTimeOut)
{
    // Nobody accepts: connections fill the listener's queue until one waits for room.
    Listener full(PathOf(QStringLiteral("full")), 0);
    ASSERT_TRUE(full.Listening());
    std::vector<std::unique_ptr<LocalStreamSocket>> queued;
    for (;;) {
        ASSERT_LT(queued.size(), 8u) << "the queue never filled";
        auto next = std::make_unique<LocalStreamSocket>();
        if (!next->Connect(PathOf(QStringLiteral("full")), 100)) {
            EXPECT_EQ(next->LastError(), Error::TimedOut);
            break;
        }
        queued.push_back(std::move(next));
    }
    ASSERT_FALSE(queued.empty());

    // A peer that has the connection but never answers nor reads.
    LocalStreamSocket &silent = *queued.front();
    // The connection was never accepted, so nothing is written to it and the read ends at its 100
    // ms limit.
    EXPECT_EQ(silent.Read(100), QByteArray());
    EXPECT_EQ(silent.LastError(), Error::TimedOut);
    // Sixteen MiB is more than the socket's buffers take while nobody reads, so the write waits
    // until its limit.
    EXPECT_FALSE(silent.Write(QByteArray(16 * 1024 * 1024, 'x'), 100));
    EXPECT_EQ(silent.LastError(), Error::TimedOut);
}

TEST_F(LocalStreamSocketTest, APeerThatHangsUpMidReplyEndsTheStream)
{
    Listener listener(PathOf(QStringLiteral("peer")));
    ASSERT_TRUE(listener.Listening());
    ASSERT_TRUE(socket.Connect(PathOf(QStringLiteral("peer")), 1000));
    ASSERT_TRUE(listener.Accept());
    listener.Send(QByteArrayLiteral("hal"));
    listener.HangUp();
    // The bytes sent before the hang-up are read first; only the next read sees the end of the
    // stream.
    EXPECT_EQ(socket.Read(1000), QByteArrayLiteral("hal"));
    EXPECT_EQ(socket.Read(1000), QByteArray());
    EXPECT_EQ(socket.LastError(), Error::Closed);
    // Writing to it fails instead of raising SIGPIPE, which would end the test program.
    EXPECT_FALSE(socket.Write(QByteArrayLiteral("more"), 1000));
    EXPECT_EQ(socket.LastError(), Error::Closed);
}

} // namespace
