#include "editor/wizard/UrlTextFetcher.h"

#include "platform/Trace.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

UrlTextFetcher::UrlTextFetcher(QObject *parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

UrlTextFetcher::~UrlTextFetcher()
{
    if (reply_)
        reply_->abort();
}

void UrlTextFetcher::SetLimits(qint64 maxBytes, int stallTimeoutMs)
{
    maxBytes_ = maxBytes;
    stallTimeoutMs_ = stallTimeoutMs;
}

bool UrlTextFetcher::Start(const QUrl &url)
{
    body_.clear();
    contentType_.clear();
    failure_.clear();
    succeeded_ = false;
    tooLarge_ = false;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failure_ = QStringLiteral("not an http or https address");
        return false;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(stallTimeoutMs_);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZelEditor7"));
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &UrlTextFetcher::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &UrlTextFetcher::OnFinished);
    return true;
}

void UrlTextFetcher::Cancel()
{
    if (reply_) {
        failure_ = QStringLiteral("cancelled");
        reply_->abort();
    }
}

void UrlTextFetcher::OnReadyRead()
{
    if (!reply_ || tooLarge_)
        return;
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    body_ += reply_->readAll();
    if (announced > maxBytes_ || body_.size() > maxBytes_) {
        tooLarge_ = true;
        failure_ = QStringLiteral("page larger than %1 bytes").arg(maxBytes_);
        reply_->abort();
    }
}

void UrlTextFetcher::OnFinished()
{
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge_ || !failure_.isEmpty()) {
        body_.clear();
    } else if (status != 0 && status != 200) {
        TracePrintf("StatusCode：%d\n", status);
        failure_ = QStringLiteral("status %1").arg(status);
        body_.clear();
    } else if (reply->error() != QNetworkReply::NoError || status == 0) {
        failure_ = reply->errorString();
        body_.clear();
    } else {
        body_ += reply->readAll();
        if (body_.size() > maxBytes_) {
            failure_ = QStringLiteral("page larger than %1 bytes").arg(maxBytes_);
            body_.clear();
        } else {
            contentType_ = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            succeeded_ = true;
        }
    }
    emit Finished();
}
