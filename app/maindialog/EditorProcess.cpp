/*
 * Starts the question-set editor beside this program and waits for it to end while the window
 * keeps repainting; WaitForEnd returns at once when nothing runs, so it only waits after a
 * successful Start.
 */
#include "app/maindialog/EditorProcess.h"

#include <QEventLoop>

EditorProcess::EditorProcess(const QString &programFolder) : folder_(programFolder)
{
    process_.setProgram(folder_ + QStringLiteral("/ZelEditor7"));
    process_.setArguments({QStringLiteral("/RUN_BY_ZEL")});
    process_.setWorkingDirectory(folder_);
    // The editor's traces go where this program's go.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
}

bool EditorProcess::Start()
{
    process_.start();
    return process_.waitForStarted();
}

void EditorProcess::WaitForEnd()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    QEventLoop loop;
    QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process_, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The state is checked again after connecting: an editor that ended between the first check
    // and the connections would send no further signal, and the loop would never quit.
    if (process_.state() != QProcess::NotRunning)
        loop.exec();
}
