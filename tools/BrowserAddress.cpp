/*
 * Trims the text, reads it as a browser address bar would, hands local files to HelpManualFileUrl,
 * and keeps only valid http or https addresses with a host.
 */
#include "tools/BrowserAddress.h"

QUrl BrowserAddress::FromText(const QString &address, const QString &manualFolder)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (url.isLocalFile())
        return HelpManualFileUrl(url, manualFolder);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    return url;
}
