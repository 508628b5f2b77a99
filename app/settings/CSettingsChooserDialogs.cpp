/*
 * Wraps Qt's standard dialogs for the settings choosers: a message box, a folder picker and an
 * open-file picker. The pickers write chosen only on success and leave it untouched on cancel.
 */
#include "app/settings/CSettingsChooserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void CSettingsChooserDialogs::ShowMessage(const QString &text, const QString &caption)
{
    // An empty caption falls back to the application name.
    QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
    QMessageBox::information(nullptr, title, text);
}

bool CSettingsChooserDialogs::ChooseFolder(const QString &startFolder, QString &chosen)
{
    QString folder = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("フォルダを選択してください"), startFolder);
    // A cancelled folder dialog returns an empty string.
    if (folder.isEmpty())
        return false;
    chosen = folder;
    return true;
}

bool CSettingsChooserDialogs::ChooseExistingFile(const FileQuestion &question, QString &chosen)
{
    // The label shows the wording of the list; the pattern in the last parentheses is what
    // the dialog filters by ("*" for all files: "*.*" would hide names without a dot).
    QStringList filters{question.filterName + QStringLiteral(" (") + question.filterPattern + u')',
                        QStringLiteral("すべて(*.*) (*)")};
    QFileDialog dialog(nullptr, question.title, question.startFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // A default extension such as "*.txt" becomes "txt", which the dialog appends to a typed name
    // that has no suffix.
    dialog.setDefaultSuffix(QString(question.defaultExtension).remove(QStringLiteral("*.")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString file = dialog.selectedFiles().front();
    // The selection is checked again, and a path that does not exist counts as no choice.
    if (!QFileInfo::exists(file))
        return false;
    chosen = file;
    return true;
}
