/*
 * Answers DatabaseOpenerUi with real dialogs: Qt message boxes created without a parent, the
 * shared CErrorMessage, and the program's file dialog.
 */
#include "app/startup/DatabaseOpenerDialogs.h"

#include "platform/CErrorMessage.h"
#include "platform/FileDialogs.h"

#include <QMessageBox>

void DatabaseOpenerDialogs::ShowMessage(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.exec();
}

void DatabaseOpenerDialogs::ShowError(const QString &text)
{
    errorMessage_.Show(text);
}

bool DatabaseOpenerDialogs::ChooseExistingFile(const FileQuestion &question, QString &chosen)
{
    // A single filter built from the question's name and pattern.
    const QList<FileFilter> filters{{question.filterName, question.filterPattern}};
    return SelectFileDialog(nullptr, question.startFile, chosen, question.defaultExtension, question.title, filters,
                            true);
}
