#include "tools/CDdeClient.h"

#include "platform/RuntimeDir.h"
#include "platform/Trace.h"
#include "tools/DdeWire.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace {

QString SocketPath(const QString &service, const QString &topic)
{
    return RuntimeDir::FilePath(DdeWire::SocketName(service, topic));
}

} // namespace

CDdeClient::CDdeClient() = default;

CDdeClient::~CDdeClient()
{
    Disconnect();
}

bool CDdeClient::Connect(const QString &service, const QString &topic)
{
    Disconnect();
    const QString path = SocketPath(service, topic);
    auto socket = std::make_unique<QLocalSocket>();
    if (!path.isEmpty()) {
        socket->connectToServer(path);
        if (socket->waitForConnected(kConnectTimeoutMs)) {
            socket_ = std::move(socket);
            reader_ = CopyDataFrameReader();
            return true;
        }
    }
    TracePrintf("error code : 0x%X\n", unsigned(socket->error()));
    return false;
}

bool CDdeClient::Poke(const QString &item, const QString &text)
{
    if (!Send(DdeWire::kPoke, item) || !Send(DdeWire::kPokeData, text))
        return false;
    const std::optional<CopyDataMessage> reply = WaitForReply();
    return reply && reply->code == DdeWire::kAck;
}

std::optional<QString> CDdeClient::Request(const QString &item)
{
    if (!Send(DdeWire::kRequest, item))
        return std::nullopt;
    const std::optional<CopyDataMessage> reply = WaitForReply();
    if (!reply || reply->code != DdeWire::kData)
        return std::nullopt;
    return reply->text;
}

bool CDdeClient::Disconnect()
{
    if (!socket_)
        return false;
    socket_->abort();
    socket_.reset();
    return true;
}

bool CDdeClient::ServiceAnswers(const QString &service, const QString &topic)
{
    const QString path = SocketPath(service, topic);
    if (path.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool answered = probe.waitForConnected(kConnectTimeoutMs);
    probe.abort();
    return answered;
}

bool CDdeClient::Send(quint32 code, const QString &text)
{
    if (!socket_)
        return false;
    const QByteArray frame = CopyDataFrame::Encode(code, text);
    if (socket_->write(frame) != frame.size())
        return false;
    QDeadlineTimer deadline(timeoutMs_);
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(int(deadline.remainingTime()))) {
            Disconnect();
            return false;
        }
    }
    return true;
}

std::optional<CopyDataMessage> CDdeClient::WaitForReply()
{
    QDeadlineTimer deadline(timeoutMs_);
    CopyDataMessage message;
    for (;;) {
        // Bytes may have arrived while the request was being written.
        if (socket_->bytesAvailable() > 0)
            reader_.Append(socket_->readAll());
        switch (reader_.Next(&message)) {
        case CopyDataFrameReader::Status::Message:
            return message;
        case CopyDataFrameReader::Status::Refused:
            Disconnect();
            return std::nullopt;
        case CopyDataFrameReader::Status::NeedMore:
            break;
        }
        if (!socket_->waitForReadyRead(int(deadline.remainingTime()))) {
            Disconnect();
            return std::nullopt;
        }
    }
}
