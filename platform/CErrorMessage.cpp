#include "platform/CErrorMessage.h"

#include <QMessageBox>

void CErrorMessage::Show(const QString &text)
{
    text_ = text;
    QMessageBox box(QMessageBox::NoIcon, caption_, text_, QMessageBox::Ok);
    // No owner; it blocks the whole program and stays above its windows.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
