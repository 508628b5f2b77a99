/*
 * Blocks page requests for local files that HelpManualFileUrl does not turn into a valid URL for
 * the manual folder, and lets every non-local URL through; the page's navigation check uses the
 * same Allows test.
 */
#include "browser/ManualFileGuard.h"

#include "platform/Trace.h"
#include "tools/HelpManual.h"

ManualFileGuard::ManualFileGuard(const QString &manualFolder, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , manualFolder_(manualFolder)
{
}

void ManualFileGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (Allows(info.requestUrl()))
        return;
    TraceErrorPrintf("ManualFileGuard : refused %s\n", qPrintable(info.requestUrl().toString()));
    info.block(true);
}

bool ManualFileGuard::Allows(const QUrl &url) const
{
    return !url.isLocalFile() || HelpManualFileUrl(url, manualFolder_).isValid();
}
