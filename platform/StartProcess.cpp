#include "platform/StartProcess.h"

#include <QDir>
#include <QProcess>

bool StartProcess(const QString &program, const QStringList &arguments, const QString &currentFolder,
                  qint64 *pid)
{
    // A relative name would be looked up along PATH or in the working folder, which is
    // not the program the caller meant.
    if (!QDir::isAbsolutePath(program))
        return false;
    return QProcess::startDetached(program, arguments, currentFolder, pid);
}
