/*
 * Carries the client's transactions over a local stream socket whose path in the runtime folder is
 * made from the service and topic. Send encodes a code and a text as one frame and writes it.
 * WaitForReply feeds the bytes it reads into the frame reader until a whole message comes out. The
 * conversation ends when the reader refuses the stream or a read brings nothing before the
 * transaction deadline. Connect starts a fresh reader, so bytes left from an earlier conversation
 * are never parsed as part of the new one.
 */
#include "tools/CDdeClient.h"

#include "platform/RuntimeDir.h"
#include "platform/Trace.h"
#include "tools/DdeWire.h"

#include <QDeadlineTimer>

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
    if (!socket_.Connect(SocketPath(service, topic), kConnectTimeoutMs)) {
        TracePrintf("error code : 0x%X\n", unsigned(socket_.LastError()));
        return false;
    }
    reader_ = CopyDataFrameReader();
    return true;
}

bool CDdeClient::Poke(const QString &item, const QString &text)
{
    // A poke is two frames, the item and then its text, and is answered by a single reply that
    // must be the acknowledgement.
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
    if (!socket_.IsOpen())
        return false;
    socket_.Close();
    return true;
}

bool CDdeClient::ServiceAnswers(const QString &service, const QString &topic)
{
    // The probe uses a socket of its own, so the client's own conversation, if any, is left as it
    // is.
    LocalStreamSocket probe;
    return probe.Connect(SocketPath(service, topic), kConnectTimeoutMs);
}

bool CDdeClient::Send(quint32 code, const QString &text)
{
    if (!socket_.IsOpen())
        return false;
    if (!socket_.Write(CopyDataFrame::Encode(code, text), timeoutMs_)) {
        Disconnect();
        return false;
    }
    return true;
}

std::optional<CopyDataMessage> CDdeClient::WaitForReply()
{
    // One deadline covers the whole wait, so a reply that arrives in many pieces still has to
    // finish within the time-out as a whole.
    const QDeadlineTimer deadline(timeoutMs_);
    CopyDataMessage message;
    for (;;) {
        switch (reader_.Next(&message)) {
        case CopyDataFrameReader::Status::Message:
            return message;
        case CopyDataFrameReader::Status::Refused:
            Disconnect();
            return std::nullopt;
        case CopyDataFrameReader::Status::NeedMore:
            break;
        }
        const QByteArray bytes = socket_.Read(deadline);
        if (bytes.isEmpty()) {
            Disconnect();
            return std::nullopt;
        }
        reader_.Append(bytes);
    }
}
