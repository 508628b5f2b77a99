#include "planning/ranking/HttpGetText.h"

#include "platform/TextCodec.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kConnectFailed = QStringLiteral("接続に失敗しました");
const QString kSendFailed = QStringLiteral("HTTP-GET リクエスト送信に失敗しました");
const QString kBadState = QStringLiteral("接続状況が不正です");
const QString kNoDocument = QStringLiteral("HTML文書の取得に失敗しました");

// A redirect or a request for credentials: the id and password never follow either.
bool IsRefusedStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308 || status == 401;
}

bool IsConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpGetRequest::HttpGetRequest(QObject *parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    // Credentials asked for are never given: the reply ends with its 401.
    manager_->setAutoDeleteReplies(false);
}

HttpGetRequest::~HttpGetRequest()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

void HttpGetRequest::Start(const QUrl &url, const QString &query, const QString &agent, int timeoutMsec)
{
    succeeded_ = false;
    text_.clear();
    error_.clear();
    status_ = 0;
    QUrl target = url;
    target.setQuery(query, QUrl::StrictMode);
    if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))) {
        error_ = kConnectFailed;
        QMetaObject::invokeMethod(this, &HttpGetRequest::Finished, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "text/*");
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setTransferTimeout(timeoutMsec);
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::finished, this, &HttpGetRequest::OnFinished);
}

void HttpGetRequest::OnFinished()
{
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    status_ = status.isValid() ? status.toInt() : 0;
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();

    if (status_ == 0) {
        error_ = IsConnectionError(error) ? kConnectFailed : kSendFailed;
    } else if (IsRefusedStatus(status_)) {
        error_ = kBadState;
    } else if (body.isEmpty()) {
        // Any other status is a page like any other (a 404 page included).
        error_ = kNoDocument;
    } else {
        text_ = TextCodec::DecodeCp932(body);
        succeeded_ = true;
    }
    emit Finished();
}

bool HttpGetText(const QUrl &url, const QString &query, QString &out, const QString &agent, int timeoutMsec)
{
    HttpGetRequest request;
    QEventLoop loop;
    QObject::connect(&request, &HttpGetRequest::Finished, &loop, &QEventLoop::quit);
    request.Start(url, query, agent, timeoutMsec);
    loop.exec();
    out = request.Succeeded() ? request.Text() : request.Error();
    return request.Succeeded();
}
