/*
 * Listens on a local socket and turns the incoming bytes into messages. Each accepted socket gets
 * a Connection entry in m_connections, keyed by the socket, with its own frame reader, idle timer
 * and activity clock. Reads feed the reader, and each complete frame is emitted and then
 * acknowledged. Drop, the idle timer, the disconnected signal and the eviction of the longest
 * silent connection all remove the entry, and a read that finds no entry does nothing.
 */
#include "agent/CopyDataServer.h"

#include "platform/RuntimeDir.h"
#include "platform/Trace.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

CopyDataServer::CopyDataServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CopyDataServer::AcceptConnections);
}

CopyDataServer::~CopyDataServer()
{
    Close();
    // The sockets die with the server object after our members are gone; they must not
    // call back into us on the way.
    for (QLocalSocket *socket : m_connections.keys())
        socket->disconnect(this);
}

bool CopyDataServer::Listen(const QString &name, QString *error)
{
    const QString path = RuntimeDir::FilePath(name, error);
    if (path.isEmpty())
        return false;
    // Removes a socket file left at that path, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    return true;
}

void CopyDataServer::Close()
{
    if (m_server->isListening())
        m_server->close();
}

QString CopyDataServer::SocketPath() const
{
    return m_server->fullServerName();
}

void CopyDataServer::AcceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Evicting before Accept keeps at most kMaxConnections entries, even when several
        // connections arrive together.
        if (m_connections.size() >= kMaxConnections)
            CloseLongestSilent();
        Accept(socket);
    }
}

void CopyDataServer::Accept(QLocalSocket *socket)
{
    Connection &connection = m_connections[socket];
    connection.lastActive.start();
    // Parented to the socket, so the timer is deleted with it.
    connection.idleTimer = new QTimer(socket);
    connection.idleTimer->setSingleShot(true);
    connection.idleTimer->setInterval(m_idleTimeoutMs);
    connect(connection.idleTimer, &QTimer::timeout, this, [this, socket] {
        TraceErrorPrintf("CopyDataServer: idle connection closed\n");
        Drop(socket);
    });
    connection.idleTimer->start();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        m_connections.remove(socket);
        socket->deleteLater();
    });
    // Data may have come with the connection itself.
    if (socket->bytesAvailable() > 0)
        ReadFrom(socket);
}

void CopyDataServer::CloseLongestSilent()
{
    QLocalSocket *silent = nullptr;
    // Starting below zero lets the first entry win the first comparison, so a non-empty table
    // always yields a socket; ties keep the earlier entry in hash order.
    qint64 longest = -1;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        const qint64 silence = it->lastActive.elapsed();
        if (silence > longest) {
            longest = silence;
            silent = it.key();
        }
    }
    if (silent)
        Drop(silent);
}

void CopyDataServer::Drop(QLocalSocket *socket)
{
    // Forgotten first: abort() may report the disconnection before it returns.
    if (m_connections.remove(socket) == 0)
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void CopyDataServer::ReadFrom(QLocalSocket *socket)
{
    auto connection = m_connections.find(socket);
    if (connection == m_connections.end())
        return;
    // Any data counts as activity: the clock and the idle time-out restart on every read.
    connection->lastActive.start();
    connection->idleTimer->start();
    connection->reader.Append(socket->readAll());
    CopyDataMessage message;
    // One read may hold several frames or part of one; the loop runs until the reader needs more
    // bytes.
    for (;;) {
        switch (connection->reader.Next(&message)) {
        case CopyDataFrameReader::Status::NeedMore:
            return;
        case CopyDataFrameReader::Status::Refused:
            TraceErrorPrintf("CopyDataServer: oversized frame refused\n");
            Drop(socket);
            return;
        case CopyDataFrameReader::Status::Message:
            emit MessageReceived(message);
            // The receiver may have closed while handling the message.
            connection = m_connections.find(socket);
            if (connection == m_connections.end())
                return;
            socket->write(&CopyDataFrame::kAcknowledgement, 1);
            break;
        }
    }
}
