/*
 * Wraps a PageFetch that a late-loaded module creates. The constructor calls the module's create
 * entry once. Every later call forwards to that object, or, when it is absent, gives false, empty
 * bytes or the module's load error. Start hands the fetch a callback that reaches OnFetchFinished,
 * which traces any refused status and emits Finished; the caller then reads Succeeded, Body,
 * ContentType and Failure.
 */
#include "editor/wizard/UrlTextFetcher.h"

#include "editor/window/LateModule.h"
#include "editor/wizard/PageFetch.h"
#include "platform/Trace.h"

namespace {

LateModule &InstalledModule()
{
    // A function-local static, so the module is built on first use and shared by every fetcher
    // made with the default constructor.
    static LateModule module(QStringLiteral("zel_urlfetch"), "ZelCreatePageFetch");
    return module;
}

} // namespace

UrlTextFetcher::UrlTextFetcher(QObject *parent) : UrlTextFetcher(InstalledModule(), parent) {}

UrlTextFetcher::UrlTextFetcher(LateModule &module, QObject *parent) : QObject(parent)
{
    if (const auto create = module.Entry<CreatePageFetchFunction>()) {
        // The fetcher owns what create returns, and the limits are applied at once.
        fetch_.reset(create());
        SetLimits(kMaxBytes, kStallTimeoutMs);
    } else {
        // Kept so that Failure can give the loader's reason when no fetch exists.
        moduleError_ = module.Error();
    }
}

UrlTextFetcher::~UrlTextFetcher() = default;

void UrlTextFetcher::SetLimits(qint64 maxBytes, int stallTimeoutMs)
{
    if (fetch_)
        fetch_->SetLimits(maxBytes, stallTimeoutMs);
}

bool UrlTextFetcher::Start(const QUrl &url)
{
    return fetch_ && fetch_->Start(url, [this] { OnFetchFinished(); });
}

void UrlTextFetcher::Cancel()
{
    if (fetch_)
        fetch_->Cancel();
}

bool UrlTextFetcher::IsRunning() const
{
    return fetch_ && fetch_->IsRunning();
}

bool UrlTextFetcher::Succeeded() const
{
    return fetch_ && fetch_->Succeeded();
}

QByteArray UrlTextFetcher::Body() const
{
    return fetch_ ? fetch_->Body() : QByteArray();
}

QByteArray UrlTextFetcher::ContentType() const
{
    return fetch_ ? fetch_->ContentType() : QByteArray();
}

QString UrlTextFetcher::Failure() const
{
    return fetch_ ? fetch_->Failure() : moduleError_;
}

void UrlTextFetcher::OnFetchFinished()
{
    // A nonzero RefusedStatus is traced before Finished; zero skips the trace.
    if (const int status = fetch_->RefusedStatus())
        TracePrintf("StatusCode：%d\n", status);
    emit Finished();
}
