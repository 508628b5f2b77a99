/*
 * Answers the settings checks' questions with dialogs that have no owner: information boxes, the
 * folder browser and an open-file dialog.
 */
#include "app/startup/CSettingsChooserDialogs.h"

#include "platform/FileDialogs.h"

#include <QApplication>
#include <QMessageBox>

void CSettingsChooserDialogs::ShowMessage(const QString &text, const QString &caption)
{
    // An empty caption falls back to the application name.
    QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
    QMessageBox::information(nullptr, title, text);
}

bool CSettingsChooserDialogs::ChooseFolder(const QString &startFolder, QString &chosen)
{
    return BrowseForFolder(nullptr, startFolder, chosen);
}

bool CSettingsChooserDialogs::ChooseExistingFile(const FileQuestion &question, QString &chosen)
{
    // The question's own filter is listed first, followed by an all-files filter.
    QList<FileFilter> filters{{question.filterName, question.filterPattern}, AllFilesFilter()};
    return SelectFileDialog(nullptr, question.startFile, chosen, question.defaultExtension, question.title, filters,
                            true);
}
