#include "tools/HelpViewer.h"

#include "tools/CSimpleBrowserDlg.h"
#include "tools/HelpManual.h"

#include <QDesktopServices>
#include <QWidget>

#include <cstdio>

namespace {

const QString kHelpWindowName = QStringLiteral("helpBrowser");
const QString kHelpTitle = QStringLiteral("Zelvo 7 ヘルプ");

CSimpleBrowserDlg *HelpWindowOf(QWidget *parent)
{
    if (parent) {
        if (auto *open = parent->findChild<CSimpleBrowserDlg *>(kHelpWindowName, Qt::FindDirectChildrenOnly))
            return open;
    }
    auto *window = new CSimpleBrowserDlg(parent);
    window->setObjectName(kHelpWindowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(kHelpTitle);
    return window;
}

} // namespace

bool HelpViewer::Open(const QString &page, QWidget *parent)
{
    return Open(page, parent, [](const QUrl &url) { return QDesktopServices::openUrl(url); });
}

bool HelpViewer::Open(const QString &page, QWidget *parent, const DesktopOpener &desktop)
{
    const QUrl url = HelpPageUrl(page);
    if (!url.isValid()) {
        std::fprintf(stderr, "HelpViewer::Open() : no page %s in %s\n", qPrintable(page),
                     qPrintable(HelpManualFolder()));
        return false;
    }
    if (desktop(url))
        return true;
    // No browser on this desktop: the learner still gets the page.
    CSimpleBrowserDlg *window = HelpWindowOf(parent);
    window->ShowPage(url);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
