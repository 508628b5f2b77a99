#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests: it records every request (method, target,
// headers, query) and answers each with the status, content type and body set, then
// closes the connection. It runs on the thread that made it, so a test waits for its
// answers in an event loop, never by sleeping.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // as sent: path and query
        QByteArray path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    // Listens on a free port of 127.0.0.1; false when none could be had.
    bool Listen();
    quint16 Port() const;
    // http://127.0.0.1:<port><path>
    QUrl Url(const QString &path) const;

    void SetResponse(int status, const QByteArray &body,
                     const QByteArray &contentType = QByteArrayLiteral("text/plain"));

    const QList<Request> &Requests() const { return requests_; }

signals:
    void RequestReceived();

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket *socket);

    QTcpServer *server_;
    QMap<QTcpSocket *, QByteArray> pending_;
    QList<Request> requests_;
    int status_ = 200;
    QByteArray body_;
    QByteArray contentType_ = QByteArrayLiteral("text/plain");
};
