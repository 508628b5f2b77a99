/*
 * Maps page names and URLs to files inside the manual folder, and gives an invalid URL for
 * anything that would reach outside it.
 */
#include "tools/HelpManual.h"

#include "platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>

QString HelpManualFolder()
{
    return GetInstallFolder() + QStringLiteral("manual/");
}

QUrl HelpPageUrl(const QString &page, const QString &manualFolder)
{
    // Rejecting separators keeps a page to one file name of the folder, so "../x.html" gives an
    // invalid URL.
    if (page.isEmpty() || page.contains(u'/') || page.contains(u'\\'))
        return {};
    const QFileInfo file(QDir(manualFolder).filePath(page));
    if (!file.isFile())
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

QUrl HelpManualFileUrl(const QUrl &url, const QString &manualFolder)
{
    // A host would make the path another machine's share.
    if (!url.isLocalFile() || !url.host().isEmpty())
        return {};
    // Canonical paths resolve links and "..", and the "/" added after the folder keeps a sibling
    // such as "manual2" from matching "manual".
    const QString folder = QFileInfo(manualFolder).canonicalFilePath();
    const QFileInfo file(QFileInfo(url.toLocalFile()).canonicalFilePath());
    if (folder.isEmpty() || !file.isFile() || !file.filePath().startsWith(folder + u'/'))
        return {};
    QUrl inside = QUrl::fromLocalFile(file.filePath());
    inside.setFragment(url.fragment());
    return inside;
}
