/*
 * Serves the shortcut UI with a modal options dialog and an information box, both owned by the
 * main window's widget. The dialog's count and mode index are copied out only when it is accepted.
 */
#include "app/shortcuts/DesktopShortcutDialogs.h"

#include "app/shortcuts/CShortcutOptionDlg.h"

#include <QMessageBox>

bool DesktopShortcutDialogs::AskShortcutOptions(const QString &setPath, int questionCount, int &count,
                                                int &modeIndex)
{
    CShortcutOptionDlg dialog(setPath, questionCount, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    count = dialog.Count();
    modeIndex = dialog.ModeIndex();
    return true;
}

void DesktopShortcutDialogs::ShowMessage(const QString &text)
{
    QMessageBox::information(owner_, QStringLiteral("ZEL7"), text);
}
