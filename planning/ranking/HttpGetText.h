#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP GET of a text page from the ranking server, on Qt Network. The request goes to
// the host, port and scheme of the url (https when it says so), with "Accept: text/*" and
// the agent as User-Agent; redirects are never followed. The body is read as code page
// 932. While it runs the UI thread goes on handling events; it gives up after the time-out.
class HttpGetRequest : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMsec = 20000;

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
    void OnFinished();

    QNetworkAccessManager *manager_;
    QNetworkReply *reply_ = nullptr;
    bool succeeded_ = false;
    QString text_;
    QString error_;
    int status_ = 0;
};

// The request above, waited for in a local event loop: windows stay alive meanwhile.
// False, with the error text in out, on any failure; true with the page's text.
bool HttpGetText(const QUrl &url, const QString &query, QString &out, const QString &agent,
                 int timeoutMsec = HttpGetRequest::kDefaultTimeoutMsec);
