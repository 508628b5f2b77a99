#pragma once

#include "platform/CopyDataFrame.h"
#include "platform/LocalStreamSocket.h"

#include <QString>
#include <optional>

// One conversation with a program that serves a service and a topic (tools/DdeWire): the
// client connects, pokes texts into items and requests items. Every transaction waits
// for its answer at most the time-out; one that times out also ends the conversation,
// since a late answer could otherwise be taken for the answer to the next one.
class CDdeClient
{
public:
    static constexpr int kTransactionTimeoutMs = 9999;
    static constexpr int kConnectTimeoutMs = 1000;

    CDdeClient();
    ~CDdeClient();
    CDdeClient(const CDdeClient &) = delete;
    CDdeClient &operator=(const CDdeClient &) = delete;

    // Ends any conversation first. On failure prints "error code : 0x%X\n" and stays
    // disconnected.
    bool Connect(const QString &service, const QString &topic);

    // True when the program acknowledged the text.
    bool Poke(const QString &item, const QString &text);

    // The program's text for the item; nothing when it has none or does not answer.
    std::optional<QString> Request(const QString &item);

    // True when a conversation was ended.
    bool Disconnect();

    bool IsConnected() const { return socket_.IsOpen(); }

    // Whether a program serves the service and topic now, asked without starting a
    // conversation or printing anything.
    static bool ServiceAnswers(const QString &service, const QString &topic);

    void SetTransactionTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

private:
    bool Send(quint32 code, const QString &text);
    std::optional<CopyDataMessage> WaitForReply();

    LocalStreamSocket socket_;
    CopyDataFrameReader reader_;
    int timeoutMs_ = kTransactionTimeoutMs;
};
