/*
 * Serves each request from a per-socket buffer. OnNewConnection wires every accepted socket, and
 * OnReadyRead collects bytes until the head and the declared body are complete. It then parses,
 * records and answers with the single status, type and body last set, and closes. Requests made
 * before SetResponse get status 200 and an empty text/plain body.
 */
#include "tests/support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Unknown codes get a generic phrase so that the status line stays well formed.
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// Parented to this, so the listening socket is deleted with the server.
LocalHttpServer::LocalHttpServer() : server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &LocalHttpServer::OnNewConnection);
}

LocalHttpServer::~LocalHttpServer() = default;

bool LocalHttpServer::Listen()
{
    return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 LocalHttpServer::Port() const
{
    return server_->serverPort();
}

QUrl LocalHttpServer::Url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
}

void LocalHttpServer::SetResponse(int status, const QByteArray &body, const QByteArray &contentType)
{
    status_ = status;
    body_ = body;
    contentType_ = contentType;
}

void LocalHttpServer::OnNewConnection()
{
    // Loops because one signal may stand for several queued connections.
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // A client that leaves mid-request has its partial buffer dropped; deleteLater, because
        // the socket is still emitting.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::OnReadyRead(QTcpSocket *socket)
{
    // Bytes accumulate across readyRead calls, since a request may arrive in pieces; nothing is
    // parsed until the blank line ending the head.
    QByteArray &data = pending_[socket];
    data += socket->readAll();
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Request request;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line with no name before its colon is ignored; names are lowered so lookups ignore
        // case.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length reads as 0; with headEnd 100 and length 5, at least 109 bytes must
    // be buffered.
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    if (data.size() < headEnd + 4 + bodyLength)
        return;
    request.body = data.mid(headEnd + 4, bodyLength);
    const QUrl url(QString::fromLatin1(request.target));
    request.path = url.path().toLatin1();
    request.query = QUrlQuery(url);
    requests_.append(request);
    pending_.remove(socket);

    QByteArray response = "HTTP/1.1 " + QByteArray::number(status_) + ' ' + ReasonPhrase(status_) + "\r\n";
    response += "Content-Type: " + contentType_ + "\r\n";
    response += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    // HEAD gets the same headers, including the body's length, but no body.
    socket->write(response + (request.method == "HEAD" ? QByteArray() : body_));
    socket->disconnectFromHost();
    // Emitted after the request is recorded, so a waiting test sees it in Requests().
    emit RequestReceived();
}
