#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One HTTP GET of a text page from the ranking server, on Qt Network. The request goes to
// the host, port and scheme of the url (https when it says so), with "Accept: text/*" and
// the agent as User-Agent; redirects are never followed. The body is read as code page
// 932. While it runs the UI thread goes on handling events.
//
// Only a reply that arrived whole is a success: a transfer that broke off, a body shorter
// than its Content-Length, a body larger than kMaxReplyBytes (the transfer is stopped as
// soon as it is known) and an exchange still running when the time-out ends (counted from
// the start, however slowly the bytes come) all fail as a failed connection.
class HttpGetRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMsec = 20000;
    // The server's replies are a few short lines; anything near this is no reply of it.
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;

    explicit HttpGetRequest(QObject *parent = nullptr);
    ~HttpGetRequest() override;

    // Starts the request for url with the query (already encoded) appended after "?".
    void Start(const QUrl &url, const QString &query, const QString &agent, int timeoutMsec = kDefaultTimeoutMsec);
    bool IsRunning() const { return reply_ != nullptr; }

    // After Finished: whether a text arrived, the text, or the error text for the learner.
    bool Succeeded() const { return succeeded_; }
    const QString &Text() const { return text_; }
    const QString &Error() const { return error_; }
    int Status() const { return status_; }

signals:
    void Finished();

private:
    void OnHeaders();
    void OnReadable();
    void OnDeadline();
    void Stop();
    void OnFinished();
    QString FailureOf(QNetworkReply &reply) const;

    QNetworkAccessManager *manager_;
    QTimer *deadline_;
    QNetworkReply *reply_ = nullptr;
    QByteArray body_;
    bool stopped_ = false; // too large or too late: stopped by this side
    bool succeeded_ = false;
    QString text_;
    QString error_;
    int status_ = 0;
};

// The request above, waited for in a local event loop: windows stay alive meanwhile.
// False, with the error text in out, on any failure; true with the page's text.
bool HttpGetText(const QUrl &url, const QString &query, QString &out, const QString &agent,
                 int timeoutMsec = HttpGetRequest::kDefaultTimeoutMsec);
