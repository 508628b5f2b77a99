#include "browser/CSimpleBrowserPage.h"

#include "browser/ManualFileGuard.h"
#include "platform/Trace.h"

#include <QWebEngineSettings>

CSimpleBrowserPage::CSimpleBrowserPage(const QString &manualFolder, QObject *parent)
    : QWebEnginePage(parent)
    , guard_(new ManualFileGuard(manualFolder, this))
{
    setUrlRequestInterceptor(guard_);
}

bool CSimpleBrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (guard_->Allows(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    TraceErrorPrintf("CSimpleBrowserPage : refused %s\n", qPrintable(url.toString()));
    emit LocalFileRefused(url);
    return false;
}
