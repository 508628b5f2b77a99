#include "tests/support/TestHttpServer.h"

#include <QTcpSocket>

namespace {

QByteArray ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QByteArray TestHttpServer::Request::Path() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray TestHttpServer::Request::RawQuery() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

QUrlQuery TestHttpServer::Request::Query() const
{
    return QUrlQuery(QString::fromLatin1(RawQuery()));
}

TestHttpServer::TestHttpServer()
{
    connect(&server_, &QTcpServer::newConnection, this, &TestHttpServer::OnConnection);
    server_.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::Address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void TestHttpServer::SetReply(int status, const QByteArray &body, QMap<QByteArray, QByteArray> headers)
{
    status_ = status;
    body_ = body;
    headers_ = std::move(headers);
}

void TestHttpServer::OnConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::OnReadable(QTcpSocket *socket)
{
    QByteArray &data = pending_[socket];
    data += socket->readAll();
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = data.left(end).split('\n');
    data.remove(0, end + 4);
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests_.append(request);
    emit RequestReceived();
    if (!silent_)
        Answer(socket);
}

void TestHttpServer::Answer(QTcpSocket *socket)
{
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status_) + ' ' + ReasonOf(status_) + "\r\n";
    reply += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
    reply += "Connection: close\r\n";
    for (auto it = headers_.cbegin(); it != headers_.cend(); ++it)
        reply += it.key() + ": " + it.value() + "\r\n";
    reply += "\r\n" + body_;
    socket->write(reply);
    socket->disconnectFromHost();
}
