/*
 * Decides what a text may open on the desktop and opens it. An absolute path or a host-less file
 * URL is accepted only when the file exists, and http or https only with a host. Anything else
 * gives an invalid URL, which ShellOpen declines.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

QUrl ExistingLocalFile(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return {};
    return QUrl::fromLocalFile(path);
}

} // namespace

QUrl ShellOpenTarget(const QString &fileOrAddress)
{
    if (fileOrAddress.startsWith(u'/'))
        return ExistingLocalFile(fileOrAddress);
    const QUrl url(fileOrAddress, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    if (scheme == u"file" && url.host().isEmpty())
        return ExistingLocalFile(url.toLocalFile());
    return {};
}

bool ShellOpen(const QString &fileOrAddress)
{
    const QUrl target = ShellOpenTarget(fileOrAddress);
    return target.isValid() && QDesktopServices::openUrl(target);
}
