/*
 * Shows local HTML pages only. Navigate accepts an address only when ShellOpenTarget turns it into
 * a readable local file, then loads or reloads it. Link clicks come to OnAnchorClicked, which
 * resolves them against the page shown and sends targets that are not files to the shell.
 */
#include "platform/CExplorer1.h"

#include "platform/ShellOpen.h"

#include <QFileInfo>

CExplorer1::CExplorer1(QWidget *parent) : QTextBrowser(parent)
{
    // Turning off the browser's own link following routes every click through OnAnchorClicked.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CExplorer1::OnAnchorClicked);
}

bool CExplorer1::Navigate(const QString &address)
{
    const QUrl target = ShellOpenTarget(address);
    if (!target.isLocalFile())
        return false;
    const QString path = target.toLocalFile();
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return false;
    // The same address again shows the file's new content.
    if (source() == target)
        reload();
    else
        setSource(target, QTextDocument::HtmlResource);
    location_ = path;
    return true;
}

void CExplorer1::OnAnchorClicked(const QUrl &url)
{
    // A relative link such as "b.html" resolves against the shown page's folder.
    const QUrl resolved = source().resolved(url);
    if (resolved.isLocalFile())
        Navigate(resolved.toLocalFile());
    else
        ShellOpen(resolved.toString());
}
