#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class LateModule;
class PageFetch;

// One HTTP GET of a web page for the section wizard: http or https only, the address's own
// port, certificates checked, at most kMaxBytes of body, and given up when nothing moves
// for kStallTimeoutMs (while connecting or reading). Only status 200 counts as success.
// The fetch itself is made by the module zel_urlfetch, loaded at the first fetcher; when it
// cannot be loaded, every start fails at once with the loader's reason.
class UrlTextFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    static constexpr int kStallTimeoutMs = 15000;

    // Through the module of the program's own lib/zel7.
    explicit UrlTextFetcher(QObject *parent = nullptr);
    explicit UrlTextFetcher(LateModule &module, QObject *parent = nullptr);
    ~UrlTextFetcher() override;

    void SetLimits(qint64 maxBytes, int stallTimeoutMs);

    // Starts the request; false at once (nothing started) for an address that is not a
    // valid http or https one, or without the module.
    bool Start(const QUrl &url);
    // Ends a running request; it finishes as failed.
    void Cancel();
    bool IsRunning() const;

    // The result, once Finished came or Start failed.
    bool Succeeded() const;
    QByteArray Body() const;
    QByteArray ContentType() const;
    // Why it failed, for the trace.
    QString Failure() const;

signals:
    void Finished();

private:
    void OnFetchFinished();

    std::unique_ptr<PageFetch> fetch_;
    QString moduleError_;
};
