/*
 * Runs the test HTTP server. Each accepted connection gathers bytes until the blank line that ends
 * the header, then parses the request line and headers into a Request, records it and emits
 * RequestReceived. Unless the server is silent, Answer then replies in one of four ways, checked
 * in order: raw bytes, a streamed body, a trickled body, or the whole body at once. Each way
 * closes the connection when it is done. Each socket's read buffer in pending_ lives until that
 * socket disconnects.
 */
#include "tests/support/TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// The most bytes the streamed body keeps queued in the socket at once, so the server's memory
// stays near this size.
constexpr qint64 kStreamPiece = 64 * 1024;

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
    // Codes not listed get a generic reason phrase; clients go by the number.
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
    // Port 0 lets the system choose a free port; Address and Port read it back after listening.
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
        // Parenting the socket to the server ends any open connection when the server is
        // destroyed.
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
    // Only the header is parsed; bytes after the blank line stay in the buffer.
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = data.left(end).split('\n');
    data.remove(0, end + 4);
    Request request;
    // For example, "GET /a?b=1 HTTP/1.1" gives method GET and target /a?b=1.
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
    if (!raw_.isEmpty()) {
        socket->write(raw_);
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status_) + ' ' + ReasonOf(status_) + "\r\n";
    // A streamed body has no Content-Length, so the client learns where it ends only when the
    // connection closes.
    if (streamed_ < 0)
        head += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (auto it = headers_.cbegin(); it != headers_.cend(); ++it)
        head += it.key() + ": " + it.value() + "\r\n";
    socket->write(head + "\r\n");
    if (streamed_ >= 0)
        return Stream(socket, streamed_);
    if (trickleMsec_ > 0)
        return Trickle(socket);
    socket->write(body_);
    socket->disconnectFromHost();
}

void TestHttpServer::Stream(QTcpSocket *socket, qint64 remaining)
{
    auto left = std::make_shared<qint64>(remaining);
    auto more = [this, socket, left] {
        // Writes only while less than one piece is queued; bytesWritten runs this again as the
        // client takes the data.
        while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() < kStreamPiece) {
            const qint64 written = socket->write(QByteArray(qMin(*left, kStreamPiece), 'x'));
            if (written <= 0)
                return;
            *left -= written;
            streamedSent_ += written;
        }
        // Disconnects only after the last byte has left the queue.
        if (*left == 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, this, more);
    more();
}

void TestHttpServer::Trickle(QTcpSocket *socket)
{
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // The shared counter lasts between ticks, and each tick sends one byte; a 3-byte body closes
    // on the fourth tick.
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent] {
        if (*sent >= body_.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body_.mid((*sent)++, 1));
    });
    timer->start(trickleMsec_);
}
