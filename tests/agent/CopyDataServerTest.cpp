/*
 * Exercises CopyDataServer with real local sockets under a test runtime folder. The cases check
 * that messages arrive in send order, that the socket has owner-only permissions and that sending
 * without a receiver fails. They also check that an oversized frame is dropped, that idle
 * connections are closed, that silent connections cannot lock out a sender and that a leftover
 * socket file does not block Listen.
 */
#include "agent/CopyDataServer.h"
#include "platform/CopyDataClient.h"
#include "tests/support/RunBeside.h"
#include "tests/support/RuntimeTestEnvironment.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kName = QStringLiteral("ZelTestSpeaker");

class CopyDataServerTest : public ::testing::Test
{
protected:
    RuntimeTestEnvironment environment;
    CopyDataServer server;
};

TEST_F(CopyDataServerTest, MessagesArriveInTheOrderSent)
{
    ASSERT_TRUE(server.Listen(kName));
    QList<CopyDataMessage> received;
    QObject::connect(&server, &CopyDataServer::MessageReceived,
                     [&received](const CopyDataMessage &message) { received.append(message); });
    // The receiver's name is resolved to the socket path that the sends below use.
    const QString target = RunBeside([] { return FindCopyDataReceiver(kName); });
    ASSERT_FALSE(target.isEmpty());
    const bool sent = RunBeside([&target] {
        return SendCopyData(target, 3) && SendCopyData(target, 102, QStringLiteral("409,gmw/en-US"))
            && SendCopyData(target, 100, QStringLiteral("120")) && SendCopyData(target, 0, QStringLiteral("こんにちは"));
    });
    EXPECT_TRUE(sent);
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[0].code, 3u);
    // A message sent with no text is still marked as carrying data.
    EXPECT_TRUE(received[0].HasData());
    EXPECT_EQ(received[1].text, QStringLiteral("409,gmw/en-US"));
    EXPECT_EQ(received[2].code, 100u);
    EXPECT_EQ(received[3].text, QStringLiteral("こんにちは"));
}

TEST_F(CopyDataServerTest, SocketIsForTheUserOnly)
{
    ASSERT_TRUE(server.Listen(kName));
    const QFileInfo socket(server.SocketPath());
    EXPECT_TRUE(socket.exists());
    // No group or other read or write bits may be set.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(CopyDataServerTest, NoReceiverMeansNothingIsSent)
{
    EXPECT_TRUE(FindCopyDataReceiver(kName).isEmpty());
    EXPECT_FALSE(SendCopyData(QString(), 0, QStringLiteral("x")));
    // A path where a receiver would live, with none listening, also fails.
    EXPECT_FALSE(SendCopyData(environment.Base() + QStringLiteral("/zel7/") + kName, 0));
}

TEST_F(CopyDataServerTest, OversizedFrameIsDroppedAndTheServerGoesOn)
{
    ASSERT_TRUE(server.Listen(kName));
    int received = 0;
    QObject::connect(&server, &CopyDataServer::MessageReceived, [&received] { ++received; });
    const QString path = server.SocketPath();
    const bool acknowledged = RunBeside([&path] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(1000))
            return true;
        QByteArray header(8, '\0');
        qToLittleEndian<quint32>(0, header.data());
        // The declared count is two past the maximum, and only 4 KiB follows.
        qToLittleEndian<quint32>(CopyDataFrame::kMaxByteCount + 2, header.data() + 4);
        socket.write(header + QByteArray(4096, 'x'));
        socket.waitForBytesWritten(1000);
        // The server hangs up instead of answering.
        return socket.waitForReadyRead(2000) && socket.bytesAvailable() > 0;
    });
    EXPECT_FALSE(acknowledged);
    EXPECT_EQ(received, 0);
    // A new connection is still served after the bad one, so the server carries on.
    EXPECT_TRUE(RunBeside([&path] { return SendCopyData(path, 1); }));
    EXPECT_EQ(received, 1);
}

TEST_F(CopyDataServerTest, SilentConnectionsAreClosedAfterTheTimeOut)
{
    server.SetIdleTimeout(200);
    ASSERT_TRUE(server.Listen(kName));
    const QString path = server.SocketPath();
    const bool closedByServer = RunBeside([&path] {
        QLocalSocket silent;
        silent.connectToServer(path);
        if (!silent.waitForConnected(1000))
            return false;
        // The client waits up to 5 seconds for the server to hang up after the 200 ms idle limit.
        return silent.waitForDisconnected(5000);
    });
    EXPECT_TRUE(closedByServer);
    EXPECT_EQ(server.OpenConnections(), 0);
}

TEST_F(CopyDataServerTest, ManySilentConnectionsDoNotLockOutASender)
{
    ASSERT_TRUE(server.Listen(kName));
    int received = 0;
    QObject::connect(&server, &CopyDataServer::MessageReceived, [&received] { ++received; });
    const QString path = server.SocketPath();
    const bool sent = RunBeside([&path] {
        std::vector<std::unique_ptr<QLocalSocket>> silent;
        // Opens four times the connection cap of silent sockets before sending; the sender must
        // still get through and the open count must stay within the cap.
        for (int i = 0; i < 4 * CopyDataServer::kMaxConnections; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(path);
            silent.back()->waitForConnected(1000);
        }
        return SendCopyData(path, 0, QStringLiteral("Hello"));
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(received, 1);
    EXPECT_LE(server.OpenConnections(), CopyDataServer::kMaxConnections);
}

TEST_F(CopyDataServerTest, AStaleSocketFileDoesNotStopANewReceiver)
{
    {
        // The destroyed server is replaced by an empty file at the socket path, and a new Listen
        // must still succeed.
        CopyDataServer dead;
        ASSERT_TRUE(dead.Listen(kName));
    }
    QFile stale(environment.Base() + QStringLiteral("/zel7/") + kName);
    stale.open(QIODevice::WriteOnly);
    stale.close();
    EXPECT_TRUE(server.Listen(kName));
}

} // namespace
