#include "platform/DBusLink.h"
#include "platform/DBusProbe.h"
#include "tests/support/HangBreaker.h"
#include "tests/support/WaitUntil.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How a stand-in bus answers a client once the client has signed in and sent its first
// message.
enum class Answer
{
    Silent,
    OneByte,
    HeaderOnly,
    WholeReply,
    // Turns the way of signing in down, then says nothing more.
    Rejected,
};

// The answer of a bus to the Hello, a method return to serial 1 naming the client ":1.1".
QByteArray HelloReply()
{
    QByteArray fields("\5\1u\0\1\0\0\0" // reply serial 1
                      "\10\1g\0\1s\0",  // body signature "s"
                      15);
    fields.append('\0');
    QByteArray body("\4\0\0\0:1.1\0", 9);
    QByteArray message("l\2\1\1", 4);
    message += QByteArray("\11\0\0\0", 4); // body length 9
    message += QByteArray("\1\0\0\0", 4);  // serial
    message += QByteArray("\17\0\0\0", 4); // fields length 15
    return message + fields + body;
}

// A message bus as far as a client's first steps go: a Unix socket that signs every client
// in, then answers its first message as the test says (the first connection one way, every
// later one another). Release() ends every connection, as a hung daemon that dies at last.
class StandInBus
{
public:
    StandInBus(Answer first, Answer later) : first_(first), later_(later)
    {
        const QByteArray path = QFile::encodeName(folder_.filePath(QStringLiteral("bus")));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
            && ::listen(listener_, 16) == 0)
            acceptor_ = std::thread([this] { Accept(); });
    }
    ~StandInBus()
    {
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable())
            acceptor_.join();
        Release();
        for (std::thread &served : served_)
            served.join();
        ::close(listener_);
    }

    QString Address() const { return QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("bus")); }
    // Clients signed in so far.
    int SignedIn() const { return signedIn_; }

    void Release()
    {
        std::lock_guard lock(mutex_);
        for (int fd : connections_)
            ::shutdown(fd, SHUT_RDWR);
    }

private:
    void Accept()
    {
        for (int index = 0;; ++index) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            std::lock_guard lock(mutex_);
            connections_.push_back(fd);
            served_.emplace_back([this, fd, index] { Serve(fd, index == 0 ? first_ : later_); });
        }
    }

    void Serve(int fd, Answer answer)
    {
        QByteArray received;
        if (ReadUntil(fd, received, [&] { return received.contains("\r\n"); })) {
            Send(fd, answer == Answer::Rejected ? "REJECTED EXTERNAL\r\n" : "OK 0123456789abcdef0123456789abcdef\r\n");
            ++signedIn_;
            received.clear();
            // BEGIN, then the Hello's fixed header at least.
            if (answer != Answer::Rejected && ReadUntil(fd, received, [&] { return received.size() >= 7 + 16; })) {
                const QByteArray reply = HelloReply();
                if (answer == Answer::OneByte)
                    Send(fd, reply.left(1));
                else if (answer == Answer::HeaderOnly)
                    Send(fd, reply.left(16));
                else if (answer == Answer::WholeReply)
                    Send(fd, reply);
            }
        }
        // Silent from here on, until the client or Release ends the connection.
        char byte;
        while (::read(fd, &byte, 1) > 0) {
        }
        std::lock_guard lock(mutex_);
        std::erase(connections_, fd);
        ::close(fd);
    }

    template <typename Enough>
    static bool ReadUntil(int fd, QByteArray &received, Enough enough)
    {
        char buffer[4096];
        while (!enough()) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            received.append(buffer, got);
        }
        return true;
    }

    static void Send(int fd, const QByteArray &bytes) { (void)!::write(fd, bytes.constData(), size_t(bytes.size())); }

    QTemporaryDir folder_;
    const Answer first_;
    const Answer later_;
    int listener_ = -1;
    std::atomic<int> signedIn_{0};
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> served_;
    std::thread acceptor_;
};

// Only a whole answer to the Hello is a bus that answers; a bus that signs in and falls
// silent, or sends a part of a message, is refused within the probe's time.
TEST(DBusProbe, CountsOnlyAWholeReplyToTheFirstMessage)
{
    const struct
    {
        Answer answer;
        bool answers;
        const char *what;
    } cases[] = {
        {Answer::WholeReply, true, "a whole reply"},
        {Answer::Silent, false, "silent once signed in"},
        {Answer::OneByte, false, "one byte of a reply"},
        {Answer::HeaderOnly, false, "a reply's header without its fields and body"},
        {Answer::Rejected, false, "signing in turned down"},
    };
    for (const auto &c : cases) {
        StandInBus bus(c.answer, c.answer);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DBusProbe::Answers(bus.Address(), 1000), c.answers) << c.what;
        EXPECT_LT(clock.elapsed(), 4000) << c.what;
    }
}

// A bus that answers the probe and falls silent before the library has signed in holds the
// library's connection without a limit, and with it every later use of the library and the
// program's end. The link, going, ends that wait: it goes at once, and the library is free.
TEST(DBusLink, GoesAtOnceAndFreesTheLibraryFromAConnectionThatNeverCame)
{
    StandInBus bus(Answer::WholeReply, Answer::Silent);
    auto link = std::make_unique<DBusLink>();
    QObject context;
    link->Call(bus.Address(),
               QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                                              QStringLiteral("org.freedesktop.IBus"), QStringLiteral("GetGlobalEngine")),
               &context, [](const QDBusMessage &) {});
    ASSERT_TRUE(WaitUntil([&] { return bus.SignedIn() >= 2; }, 10000)) << "the library never signed in";

    HangBreaker breaker(std::chrono::seconds(10), [&] { bus.Release(); });
    QElapsedTimer clock;
    clock.start();
    link.reset();
    EXPECT_LT(clock.elapsed(), 4000);
    // Made on the library's own thread, like every connection: it returns only once that
    // thread is free.
    EXPECT_FALSE(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("after"))
                     .isConnected());
    EXPECT_FALSE(breaker.Dismiss()) << "the library stayed held by the silent bus";
    QDBusConnection::disconnectFromBus(QStringLiteral("after"));
}

} // namespace
