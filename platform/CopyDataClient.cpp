#include "platform/CopyDataClient.h"

#include "platform/CopyDataFrame.h"
#include "platform/CopyDataServer.h"
#include "platform/RuntimeDir.h"

#include <QFileInfo>
#include <QLocalSocket>

namespace {

constexpr int kConnectTimeoutMs = 1000;
// A receiver only queues a message before it acknowledges it; a longer silence means it hangs,
// and the sender must not hang with it.
constexpr int kAcknowledgeTimeoutMs = 5000;

bool WaitForAcknowledgement(QLocalSocket &socket)
{
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAcknowledgeTimeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == CopyDataServer::kAcknowledgement;
}

} // namespace

QString FindCopyDataReceiver(const QString &name)
{
    const QString path = RuntimeDir::FilePath(name);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(kConnectTimeoutMs))
        return {};
    probe.disconnectFromServer();
    return path;
}

bool SendCopyData(const QString &target, quint32 code, const QString &text)
{
    if (target.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(target);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    const QByteArray frame = CopyDataFrame::Encode(code, text);
    if (socket.write(frame) != frame.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kAcknowledgeTimeoutMs))
            return false;
    }
    const bool acknowledged = WaitForAcknowledgement(socket);
    socket.disconnectFromServer();
    return acknowledged;
}
