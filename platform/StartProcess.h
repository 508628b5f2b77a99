#pragma once

#include <QString>
#include <QStringList>

// Starts a program detached, without a shell: the program must be given by its absolute
// path and every argument reaches it as it stands. currentFolder becomes its working
// folder. Nobody waits for it; pid receives its process id when asked for. False when the
// path is relative or the program could not be started.
bool StartProcess(const QString &program, const QStringList &arguments, const QString &currentFolder,
                  qint64 *pid = nullptr);
