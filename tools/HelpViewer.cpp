#include "tools/HelpViewer.h"

#include "platform/Trace.h"
#include "tools/HelpManual.h"
#include "tools/SimpleBrowserLink.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace {

// The one help window of the program: later pages go to it while it is open.
bool OpenInOwnWindow(const QUrl &url)
{
    static SimpleBrowserLink *link =
        new SimpleBrowserLink(QCoreApplication::applicationDirPath() + QStringLiteral("/ZelBrowser"), qApp);
    if (link->IsOpen()) {
        link->Go(url.toString());
        return true;
    }
    return link->Open(BrowserWindowRect{}, url.toString());
}

} // namespace

bool HelpViewer::Open(const QString &page)
{
    return Open(page, [](const QUrl &url) { return QDesktopServices::openUrl(url); }, OpenInOwnWindow);
}

bool HelpViewer::Open(const QString &page, const PageOpener &desktop, const PageOpener &ownWindow)
{
    const QUrl url = HelpPageUrl(page);
    if (!url.isValid()) {
        TraceErrorPrintf("HelpViewer::Open() : no page %s in %s\n", qPrintable(page),
                     qPrintable(HelpManualFolder()));
        return false;
    }
    // No browser on this desktop: the learner still gets the page.
    return desktop(url) || ownWindow(url);
}
