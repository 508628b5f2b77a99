#pragma once

#include "platform/FileFilter.h"

#include <QString>

class QWidget;

// The file chooser. An open chooser when open is set, a save chooser (asking before a file
// is overwritten) otherwise. startFile is proposed (a path or a name). Cancel gives false
// and leaves outPath alone; otherwise outPath is the chosen path and the result is true,
// for an open chooser only when that file exists.
bool SelectFileDialog(QWidget *owner, const QString &startFile, QString &outPath, const QString &defaultExtension,
                      const QString &title, const QList<FileFilter> &filters, bool open);

// The folder chooser, titled "フォルダを選択してください", starting at startFolder.
// Cancel gives false; otherwise outPath is the chosen folder.
bool BrowseForFolder(QWidget *owner, const QString &startFolder, QString &outPath);
