#include "platform/CopyDataClient.h"

#include "platform/CopyDataFrame.h"
#include "platform/LocalStreamSocket.h"
#include "platform/RuntimeDir.h"

#include <QFileInfo>

namespace {

constexpr int kConnectTimeoutMs = 1000;
// A receiver only queues a message before it acknowledges it; a longer silence means it hangs,
// and the sender must not hang with it.
constexpr int kAcknowledgeTimeoutMs = 5000;

bool WaitForAcknowledgement(LocalStreamSocket &socket)
{
    const QByteArray answer = socket.Read(kAcknowledgeTimeoutMs);
    return !answer.isEmpty() && answer.front() == CopyDataFrame::kAcknowledgement;
}

} // namespace

QString FindCopyDataReceiver(const QString &name)
{
    const QString path = RuntimeDir::FilePath(name);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    LocalStreamSocket probe;
    if (!probe.Connect(path, kConnectTimeoutMs))
        return {};
    return path;
}

bool SendCopyData(const QString &target, quint32 code, const QString &text)
{
    if (target.isEmpty())
        return false;
    LocalStreamSocket socket;
    return socket.Connect(target, kConnectTimeoutMs)
        && socket.Write(CopyDataFrame::Encode(code, text), kAcknowledgeTimeoutMs) && WaitForAcknowledgement(socket);
}
