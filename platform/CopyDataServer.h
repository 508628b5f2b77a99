#pragma once

#include "platform/CopyDataFrame.h"

#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The receiving end of the request messages: a local socket named after the receiver in the
// runtime folder, open to the same user only. Each complete frame is handed out through
// MessageReceived and then acknowledged with one byte, so a sender that waits for the byte
// knows its message is queued before it sends the next. A connection that sends an
// oversized frame is dropped without acknowledgement.
class CopyDataServer : public QObject
{
    Q_OBJECT
public:
    static constexpr char kAcknowledgement = 1;

    explicit CopyDataServer(QObject *parent = nullptr);
    ~CopyDataServer() override;

    // The caller holds the single-instance lock of the name, so a socket file left by a
    // dead receiver can be removed safely before listening.
    bool Listen(const QString &name, QString *error = nullptr);
    void Close();
    QString SocketPath() const;

signals:
    void MessageReceived(const CopyDataMessage &message);

private:
    void AcceptConnections();
    void ReadFrom(QLocalSocket *socket);

    QLocalServer *m_server;
    QHash<QLocalSocket *, CopyDataFrameReader> m_readers;
};
