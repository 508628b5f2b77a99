#pragma once

#include "platform/CopyDataFrame.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The receiving end of the request messages: a local socket named after the receiver in the
// runtime folder, open to the same user only. Each complete frame is handed out through
// MessageReceived and then acknowledged with one byte, so a sender that waits for the byte
// knows its message is queued before it sends the next. A connection that sends an
// oversized frame is dropped without acknowledgement. A sender writes its frame as soon as it
// is connected, so a connection that stays silent is closed after a time-out, and at most
// kMaxConnections stay open: a new one closes the one silent longest, so idle peers never
// lock out the study program.
class CopyDataServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultIdleTimeoutMs = 5000;
    static constexpr int kMaxConnections = 16;

    explicit CopyDataServer(QObject *parent = nullptr);
    ~CopyDataServer() override;

    // The caller holds the single-instance lock of the name, so a socket file left by a
    // dead receiver can be removed safely before listening.
    bool Listen(const QString &name, QString *error = nullptr);
    void Close();
    QString SocketPath() const;
    void SetIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    int OpenConnections() const { return int(m_connections.size()); }

signals:
    void MessageReceived(const CopyDataMessage &message);

private:
    struct Connection
    {
        CopyDataFrameReader reader;
        QTimer *idleTimer = nullptr;
        QElapsedTimer lastActive;
    };

    void AcceptConnections();
    void Accept(QLocalSocket *socket);
    void CloseLongestSilent();
    void ReadFrom(QLocalSocket *socket);
    void Drop(QLocalSocket *socket);

    QLocalServer *m_server;
    QHash<QLocalSocket *, Connection> m_connections;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
};
