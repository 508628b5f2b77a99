/*
 * Makes folders through FileUtils and, on failure, shows its message in a critical box titled with
 * the application's display name before returning false.
 */
#include "platform/FolderCreation.h"

#include "platform/FileUtils.h"

#include <QApplication>
#include <QMessageBox>

namespace {

bool Reported(const FolderResult &result)
{
    if (!result.ok) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), result.failureMessage,
                        QMessageBox::Ok);
        box.exec();
    }
    return result.ok;
}

} // namespace

bool CreateOneFolder(const QString &path)
{
    return Reported(TryCreateOneFolder(path));
}

bool CreateFolders(const QString &path)
{
    return Reported(TryCreateFolders(path));
}
