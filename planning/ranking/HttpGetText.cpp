#include "planning/ranking/HttpGetText.h"

#include "platform/TextCodec.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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
    case QNetworkReply::RemoteHostClosedError: // cut off before the whole status line came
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

// The errors Qt derives from the status line alone: the page itself arrived, and any
// status but the refused ones is read as a page.
bool IsStatusError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError
            && error != QNetworkReply::ContentReSendError)
           || error == QNetworkReply::ProtocolInvalidOperationError
           || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

HttpGetRequest::HttpGetRequest(QObject *parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), deadline_(new QTimer(this))
{
    // Credentials asked for are never given: the reply ends with its 401.
    manager_->setAutoDeleteReplies(false);
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &HttpGetRequest::OnDeadline);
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
    stopped_ = false;
    body_.clear();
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
    reply_ = manager_->get(request);
    // Qt reads the network on a thread of its own: without a limit it would go on filling
    // its buffer while this side is still to take the pieces and stop the transfer.
    reply_->setReadBufferSize(kMaxReplyBytes + 1);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpGetRequest::OnHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpGetRequest::OnReadable);
    connect(reply_, &QNetworkReply::finished, this, &HttpGetRequest::OnFinished);
    // The whole exchange, not only the wait for its first byte: a server that sends a
    // byte now and then would otherwise hold the learner for ever.
    deadline_->start(timeoutMsec);
}

void HttpGetRequest::OnHeaders()
{
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > kMaxReplyBytes)
        Stop();
}

void HttpGetRequest::OnReadable()
{
    body_ += reply_->readAll();
    if (body_.size() > kMaxReplyBytes)
        Stop();
}

void HttpGetRequest::OnDeadline()
{
    if (reply_)
        Stop();
}

void HttpGetRequest::Stop()
{
    stopped_ = true;
    body_.clear();
    reply_->abort(); // finishes the reply
}

QString HttpGetRequest::FailureOf(QNetworkReply &reply) const
{
    const QNetworkReply::NetworkError error = reply.error();
    if (stopped_)
        return kConnectFailed;
    if (status_ == 0)
        return IsConnectionError(error) ? kConnectFailed : kSendFailed;
    if (IsRefusedStatus(status_))
        return kBadState;
    // A transfer that broke off after the status line: what came is not the page.
    if (error != QNetworkReply::NoError && !IsStatusError(error))
        return kConnectFailed;
    // Content-Length counts the bytes as sent; a compressed body reaches us unpacked.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (length.isValid() && (coding.isEmpty() || coding == "identity") && length.toLongLong() != body_.size())
        return kConnectFailed;
    // Any other status is a page like any other (a 404 page included).
    if (body_.isEmpty())
        return kNoDocument;
    return QString();
}

void HttpGetRequest::OnFinished()
{
    deadline_->stop();
    QNetworkReply *reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    status_ = status.isValid() ? status.toInt() : 0;
    if (!stopped_ && reply->isOpen())
        body_ += reply->readAll();
    error_ = FailureOf(*reply);
    reply_ = nullptr;
    reply->deleteLater();
    if (error_.isEmpty()) {
        text_ = TextCodec::DecodeCp932(body_);
        succeeded_ = true;
    }
    body_.clear();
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
