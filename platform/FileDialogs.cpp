/*
 * Wraps QFileDialog to choose a file to open or save, or an existing folder; the filters and the
 * default suffix come from FileFilter's helpers.
 */
#include "platform/FileDialogs.h"

#include "platform/FileUtils.h"

#include <QFileDialog>
#include <QFileInfo>

bool SelectFileDialog(QWidget *owner, const QString &startFile, QString &outPath, const QString &defaultExtension,
                      const QString &title, const QList<FileFilter> &filters, bool open)
{
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Like the chooser it stands for, an open chooser lets a name be typed that does not
    // exist; the caller learns it from the result.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ToNameFilters(filters));
    dialog.setDefaultSuffix(ToDefaultSuffix(defaultExtension));
    if (!startFile.isEmpty()) {
        const QFileInfo start(startFile);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            // A bare name keeps the dialog's own starting folder; a path with a slash and an
            // existing parent starts there, so "/tmp/a.txt" opens /tmp with a.txt selected.
            if (!start.path().isEmpty() && QFileInfo(start.path()).isDir() && startFile.contains(u'/'))
                dialog.setDirectory(start.path());
            dialog.selectFile(start.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    outPath = dialog.selectedFiles().constFirst();
    // An accepted save chooser always succeeds; an open chooser succeeds only when the chosen or
    // typed name exists.
    return open ? FileExists(outPath) : true;
}

bool BrowseForFolder(QWidget *owner, const QString &startFolder, QString &outPath)
{
    const QString chosen =
        QFileDialog::getExistingDirectory(owner, QStringLiteral("フォルダを選択してください"), startFolder);
    // getExistingDirectory gives an empty string on cancel.
    if (chosen.isEmpty())
        return false;
    outPath = chosen;
    return true;
}
