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
    if (page.isEmpty() || page.contains(u'/') || page.contains(u'\\'))
        return {};
    const QFileInfo file(QDir(manualFolder).filePath(page));
    if (!file.isFile())
        return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}
