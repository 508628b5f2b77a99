#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// One HTTP GET of a web page as the module zel_urlfetch makes it (its entry ZelCreatePageFetch
// returns one, which its caller deletes). Only this header is shared with the module, so the
// editor itself links no network library. The module's copy lives on the caller's thread.
class PageFetch
{
public:
    virtual ~PageFetch() = default;

    // Before the first start: a new fetch has none.
    virtual void SetLimits(qint64 maxBytes, int stallTimeoutMs) = 0;
    // Starts the request and calls finished once when it ends, however it ends (not when the
    // fetch is deleted first); false at once, nothing started, for an address that is not a
    // valid http or https one.
    virtual bool Start(const QUrl &url, std::function<void()> finished) = 0;
    // Ends a running request; it finishes as failed.
    virtual void Cancel() = 0;
    virtual bool IsRunning() const = 0;

    virtual bool Succeeded() const = 0;
    virtual QByteArray Body() const = 0;
    virtual QByteArray ContentType() const = 0;
    // The status other than 200 that failed the fetch, else 0.
    virtual int RefusedStatus() const = 0;
    // Why it failed, for the trace.
    virtual QString Failure() const = 0;
};

// The module's entry.
using CreatePageFetchFunction = PageFetch *(*)();
