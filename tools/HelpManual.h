#pragma once

#include <QString>
#include <QUrl>

// The program's manual: HTML pages installed in the folder "manual" of the installation
// tree. Windows open it at the page about themselves (HelpViewer shows it).

// The folder of the manual, ending with "/".
QString HelpManualFolder();

// The file URL of a page of the manual in manualFolder; invalid when there is no such
// page. A page is a file name of the folder: names with a path in them are not pages.
QUrl HelpPageUrl(const QString &page, const QString &manualFolder = HelpManualFolder());

// The file of the manual that a local file URL names (a page, its style sheet, an image),
// as a URL to the file itself with symbolic links and ".." resolved and its fragment kept;
// invalid for every other address, so that a window showing the manual reaches no other
// file of the disk. A file outside manualFolder stays outside, however it is named.
QUrl HelpManualFileUrl(const QUrl &url, const QString &manualFolder = HelpManualFolder());
