#pragma once

#include "editor/wizard/PageFetch.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// The page fetch over Qt's network access: the address's own port, certificates checked, at
// most maxBytes of body, and given up when nothing moves for stallTimeoutMs (while connecting
// or reading). Only status 200 counts as success.
class NetworkPageFetch : public QObject, public PageFetch
{
public:
    NetworkPageFetch();
    ~NetworkPageFetch() override;

    void SetLimits(qint64 maxBytes, int stallTimeoutMs) override;
    bool Start(const QUrl &url, std::function<void()> finished) override;
    void Cancel() override;
    bool IsRunning() const override { return !reply_.isNull(); }

    bool Succeeded() const override { return succeeded_; }
    QByteArray Body() const override { return body_; }
    QByteArray ContentType() const override { return contentType_; }
    int RefusedStatus() const override { return refusedStatus_; }
    QString Failure() const override { return failure_; }

private:
    void OnReadyRead();
    void OnFinished();

    QNetworkAccessManager *manager_;
    QPointer<QNetworkReply> reply_;
    std::function<void()> finished_;
    qint64 maxBytes_ = 0;
    int stallTimeoutMs_ = 0;
    QByteArray body_;
    QByteArray contentType_;
    QString failure_;
    int refusedStatus_ = 0;
    bool succeeded_ = false;
    bool tooLarge_ = false;
};
