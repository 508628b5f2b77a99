#pragma once

#include "tools/HelpManual.h"

#include <QString>
#include <QUrl>

// The addresses the program's small browser window goes to: web pages, and the pages of the
// program's own manual, which it shows where the desktop has no browser. An address typed
// without a scheme ("www.example.com/...") is read as the browser's address bar reads it;
// anything that is not then an http or https address with a host, or a file of the
// installed manual, is refused: other local files, scripts, data, other schemes.
class BrowserAddress
{
public:
    // The address to go to, or an invalid URL when it is refused. A file of the manual
    // comes back as the file itself (HelpManualFileUrl).
    static QUrl FromText(const QString &address, const QString &manualFolder = HelpManualFolder());
};
