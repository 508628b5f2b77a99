/*
 * Shows a modal information box holding at most kFormattedTextChars characters of the text.
 */
#include "platform/ErrorDialog.h"

#include <QMessageBox>

void ShowErrorDlg(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("ErrorDlg"), text.left(kFormattedTextChars),
                    QMessageBox::Ok, owner);
    box.exec();
}
