/*
 * A web engine page whose single ManualFileGuard both intercepts every resource request and judges
 * each navigation here. Web addresses pass, and of the disk only the manual folder does. A refused
 * navigation is traced and signalled, and the page stays where it was.
 */
#include "browser/CSimpleBrowserPage.h"

#include "browser/ManualFileGuard.h"
#include "platform/Trace.h"

#include <QAction>

#include <utility>

CSimpleBrowserPage::CSimpleBrowserPage(const QString &manualFolder, QObject *parent)
    : QWebEnginePage(parent)
    , guard_(new ManualFileGuard(manualFolder, this))
{
    // Set in the constructor, so the first load already passes the guard.
    setUrlRequestInterceptor(guard_);
    // The window's menu of the page (CSimpleBrowserDlg) shows these.
    const std::pair<WebAction, const char *> texts[] = {
        {Back, "戻る"}, {Forward, "進む"}, {Reload, "再読み込み"}, {Copy, "コピー"}, {SelectAll, "すべて選択"},
    };
    for (const auto &[webAction, text] : texts)
        action(webAction)->setText(QString::fromUtf8(text));
}

bool CSimpleBrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (guard_->Allows(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    TraceErrorPrintf("CSimpleBrowserPage : refused %s\n", qPrintable(url.toString()));
    emit LocalFileRefused(url);
    return false;
}
