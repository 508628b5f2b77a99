#pragma once

#include <QString>
#include <QUrl>

// The addresses the program's small browser window goes to: web pages only. An address
// typed without a scheme ("www.example.com/...") is read as the browser's address bar
// reads it; anything that is not then an http or https address with a host (local files,
// scripts, data, other schemes) is refused.
class BrowserAddress
{
public:
    // The address to go to, or an invalid URL when it is refused.
    static QUrl FromText(const QString &address);
};
