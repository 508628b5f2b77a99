/*
 * Each accepted connection gets its own CopyDataFrameReader in m_readers, fed on readyRead;
 * ReadFrom hands out every complete frame in turn, and a socket leaves the map when it disconnects
 * or when its reader refuses a frame.
 */
#include "platform/CopyDataServer.h"

#include "platform/RuntimeDir.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

CopyDataServer::CopyDataServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // UserAccessOption limits the socket file to the user running the server.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CopyDataServer::AcceptConnections);
}

CopyDataServer::~CopyDataServer()
{
    Close();
    // The sockets die with the server object after our members are gone; they must not
    // call back into us on the way.
    for (QLocalSocket *socket : m_readers.keys())
        socket->disconnect(this);
}

bool CopyDataServer::Listen(const QString &name, QString *error)
{
    const QString path = RuntimeDir::FilePath(name, error);
    if (path.isEmpty())
        return false;
    // Removes a socket file left at the path, since listening on a path whose file still exists
    // fails.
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
        m_readers.insert(socket, CopyDataFrameReader());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_readers.remove(socket);
            socket->deleteLater();
        });
        // Data may have come with the connection itself.
        if (socket->bytesAvailable() > 0)
            ReadFrom(socket);
    }
}

void CopyDataServer::ReadFrom(QLocalSocket *socket)
{
    auto reader = m_readers.find(socket);
    // Sockets removed from the map, after a refused frame or a disconnect, are left unread.
    if (reader == m_readers.end())
        return;
    reader->Append(socket->readAll());
    CopyDataMessage message;
    // One read may hold several frames, so Next is asked until it needs more bytes; each message
    // is emitted before its acknowledgement byte is written.
    for (;;) {
        switch (reader->Next(&message)) {
        case CopyDataFrameReader::Status::NeedMore:
            return;
        case CopyDataFrameReader::Status::Refused:
            std::fprintf(stderr, "CopyDataServer: oversized frame refused\n");
            // The connection gets no acknowledgement, so a waiting sender times out or sees the
            // socket closed.
            m_readers.erase(reader);
            socket->abort();
            return;
        case CopyDataFrameReader::Status::Message:
            emit MessageReceived(message);
            socket->write(&kAcknowledgement, 1);
            break;
        }
    }
}
