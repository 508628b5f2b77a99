#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Shows a page of the manual: in the desktop's browser, or, where the desktop has none, in
// the program's own browser window (the web dictionary's window program, one window reused).
class HelpViewer
{
public:
    // Hands a URL to a browser; false when nothing could open it.
    using PageOpener = std::function<bool(const QUrl &)>;

    // Opens the page ("top.html", "study.html"); false, nothing shown, when the manual has
    // no such page.
    static bool Open(const QString &page);
    static bool Open(const QString &page, const PageOpener &desktop, const PageOpener &ownWindow);
};
