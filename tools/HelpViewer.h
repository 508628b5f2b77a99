#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// Shows a page of the manual: in the desktop's browser, or, where the desktop has none, in
// the program's own browser window beside the window that asked (one such window, reused).
class HelpViewer
{
public:
    // How a URL is handed to the desktop; false when nothing could open it.
    using DesktopOpener = std::function<bool(const QUrl &)>;

    // Opens the page ("top.html", "study.html"); false, nothing shown, when the manual has
    // no such page.
    static bool Open(const QString &page, QWidget *parent);
    static bool Open(const QString &page, QWidget *parent, const DesktopOpener &desktop);
};
