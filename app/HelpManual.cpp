/*
 * Finds pages in the manual folder of the install folder and opens them with the desktop's handler
 * for local files.
 */
#include "app/HelpManual.h"

#include "platform/FileUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

QString HelpManualFolder()
{
    return GetInstallFolder() + QStringLiteral("manual/");
}

QUrl HelpPageUrl(const QString &page, const QString &manualFolder)
{
    // An empty name, or one with a slash or backslash, is refused, so only files directly in the
    // manual folder are reached. A missing file also gives an invalid URL.
    if (page.isEmpty() || page.contains(u'/') || page.contains(u'\\'))
        return {};
    const QFileInfo file(QDir(manualFolder).filePath(page));
    if (!file.isFile())
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

bool OpenHelp(const QString &page)
{
    const QUrl url = HelpPageUrl(page);
    return url.isValid() && QDesktopServices::openUrl(url);
}
