#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests of the programs' internet exchanges: it
// records every request (method, target, headers, query) and answers each with the
// configured status, headers and body, or not at all, so a client's time-out can be
// seen. It listens from construction on a port of the system's choosing.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                // as sent: path and raw query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray Path() const;
        QByteArray RawQuery() const;      // without the "?"
        QUrlQuery Query() const;
    };

    TestHttpServer();

    // "http://127.0.0.1:<port>".
    QString Address() const;
    quint16 Port() const { return server_.serverPort(); }

    void SetReply(int status, const QByteArray &body, QMap<QByteArray, QByteArray> headers = {});
    // Requests are read and recorded, then left without an answer.
    void SetSilent(bool silent) { silent_ = silent; }
    // Bytes sent as they stand in place of the reply, then the connection is closed: a
    // reply cut off in the middle.
    void SetRawReply(const QByteArray &raw) { raw_ = raw; }
    // A body of that many bytes without a Content-Length after the status of SetReply,
    // written a piece at a time as the client takes it; the server's own memory stays small.
    void SetStreamedBody(qint64 bytes) { streamed_ = bytes; }
    qint64 StreamedBytesSent() const { return streamedSent_; }
    // The body of SetReply sent one byte every interval.
    void SetTrickle(int intervalMsec) { trickleMsec_ = intervalMsec; }

    const QList<Request> &Requests() const { return requests_; }

signals:
    void RequestReceived();

private:
    void OnConnection();
    void OnReadable(QTcpSocket *socket);
    void Answer(QTcpSocket *socket);
    void Stream(QTcpSocket *socket, qint64 remaining);
    void Trickle(QTcpSocket *socket);

    QTcpServer server_;
    QMap<QTcpSocket *, QByteArray> pending_;
    QList<Request> requests_;
    int status_ = 200;
    QByteArray body_;
    QMap<QByteArray, QByteArray> headers_;
    bool silent_ = false;
    QByteArray raw_;
    qint64 streamed_ = -1;
    qint64 streamedSent_ = 0;
    int trickleMsec_ = 0;
};
