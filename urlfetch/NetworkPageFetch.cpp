/*
 * Fetches one http or https page at a time, with a byte limit and a stall timeout. Start clears
 * the last results and sends the request. OnReadyRead gathers the body and aborts when the
 * announced or received size passes the limit. OnFinished sorts the end into a refused status, a
 * network error, an oversize page or success, then calls the finished callback. Cancel and the
 * destructor end a fetch through the same abort, the destructor after clearing the callback.
 */
#include "urlfetch/NetworkPageFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

NetworkPageFetch::NetworkPageFetch() : manager_(new QNetworkAccessManager(this)) {}

NetworkPageFetch::~NetworkPageFetch()
{
    // Its owner is going away: the abort must not call back into it.
    finished_ = nullptr;
    if (reply_)
        reply_->abort();
}

void NetworkPageFetch::SetLimits(qint64 maxBytes, int stallTimeoutMs)
{
    maxBytes_ = maxBytes;
    stallTimeoutMs_ = stallTimeoutMs;
}

bool NetworkPageFetch::Start(const QUrl &url, std::function<void()> finished)
{
    body_.clear();
    contentType_.clear();
    failure_.clear();
    refusedStatus_ = 0;
    succeeded_ = false;
    tooLarge_ = false;
    const QString scheme = url.scheme().toLower();
    // Only valid addresses with a host and an http or https scheme are fetched; any other fails at
    // once, and finished is never called for it.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failure_ = QStringLiteral("not an http or https address");
        return false;
    }
    finished_ = std::move(finished);
    QNetworkRequest request(url);
    // The transfer ends when no data moves for stallTimeoutMs_ milliseconds.
    request.setTransferTimeout(stallTimeoutMs_);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZelEditor7"));
    reply_ = manager_->get(request);
    // reply_ stays set until OnFinished clears it; Cancel and OnReadyRead test it to see whether a
    // fetch is running.
    connect(reply_, &QNetworkReply::readyRead, this, &NetworkPageFetch::OnReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &NetworkPageFetch::OnFinished);
    return true;
}

void NetworkPageFetch::Cancel()
{
    if (reply_) {
        failure_ = QStringLiteral("cancelled");
        reply_->abort();
    }
}

void NetworkPageFetch::OnReadyRead()
{
    if (!reply_ || tooLarge_)
        return;
    // A missing Content-Length reads as 0, so then only the received size counts.
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    body_ += reply_->readAll();
    if (announced > maxBytes_ || body_.size() > maxBytes_) {
        // tooLarge_ makes later readyRead signals return at once while the abort completes.
        tooLarge_ = true;
        failure_ = QStringLiteral("page larger than %1 bytes").arg(maxBytes_);
        reply_->abort();
    }
}

void NetworkPageFetch::OnFinished()
{
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    // reply_ is cleared before the callback, so a Start made from inside finished_ does not meet
    // the old reply; deleteLater keeps reply usable for the rest of this method.
    reply_ = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A failure set earlier, by Cancel or the size limit, wins over whatever error the aborted
    // reply reports.
    if (tooLarge_ || !failure_.isEmpty()) {
        body_.clear();
    } else if (status != 0 && status != 200) {
        refusedStatus_ = status;
        failure_ = QStringLiteral("status %1").arg(status);
        body_.clear();
    } else if (reply->error() != QNetworkReply::NoError || status == 0) {
        failure_ = reply->errorString();
        body_.clear();
    } else {
        // The body takes what readyRead left unread, so the size limit is checked once more here.
        body_ += reply->readAll();
        if (body_.size() > maxBytes_) {
            failure_ = QStringLiteral("page larger than %1 bytes").arg(maxBytes_);
            body_.clear();
        } else {
            contentType_ = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            succeeded_ = true;
        }
    }
    if (finished_)
        finished_();
}
