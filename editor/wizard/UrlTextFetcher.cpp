#include "editor/wizard/UrlTextFetcher.h"

#include "editor/window/LateModule.h"
#include "editor/wizard/PageFetch.h"
#include "platform/Trace.h"

namespace {

LateModule &InstalledModule()
{
    static LateModule module(QStringLiteral("zel_urlfetch"), "ZelCreatePageFetch");
    return module;
}

} // namespace

UrlTextFetcher::UrlTextFetcher(QObject *parent) : UrlTextFetcher(InstalledModule(), parent) {}

UrlTextFetcher::UrlTextFetcher(LateModule &module, QObject *parent) : QObject(parent)
{
    if (const auto create = module.Entry<CreatePageFetchFunction>()) {
        fetch_.reset(create());
        SetLimits(kMaxBytes, kStallTimeoutMs);
    } else {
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
    body_.clear();
    contentType_.clear();
    succeeded_ = false;
    if (!fetch_) {
        failure_ = moduleError_;
        return false;
    }
    failure_.clear();
    if (fetch_->Start(url, [this] { TakeResult(); }))
        return true;
    failure_ = fetch_->Failure();
    return false;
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

void UrlTextFetcher::TakeResult()
{
    if (const int status = fetch_->RefusedStatus())
        TracePrintf("StatusCode：%d\n", status);
    succeeded_ = fetch_->Succeeded();
    body_ = fetch_->Body();
    contentType_ = fetch_->ContentType();
    failure_ = fetch_->Failure();
    emit Finished();
}
