/*
 * Tests StartProcess, which starts a program named by absolute path with a list of arguments in a
 * given working folder and can report its process id. The process runs on its own, so WaitForFile
 * watches the folder until the expected file appears or a limit passes.
 */
#include "platform/StartProcess.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Waits until the file appears in its folder, or the limit passes.
bool WaitForFile(const QString &path, int limitMsec)
{
    // The folder is watched rather than the file, because the file does not exist yet when
    // watching starts.
    QFileSystemWatcher watcher({QFileInfo(path).path()});
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(path))
            loop.quit();
    });
    limit.start(limitMsec);
    // The loop runs only if the file is still missing. The result comes from the final check, so a
    // file made just before the limit still counts.
    if (!QFileInfo::exists(path))
        loop.exec();
    return QFileInfo::exists(path);
}

TEST(StartProcess, RefusesAProgramWithoutAnAbsolutePath)
{
    QTemporaryDir dir;
    // A bare name and a relative path are refused even though a program of that name exists.
    EXPECT_FALSE(StartProcess(QStringLiteral("touch"), {QStringLiteral("made")}, dir.path()));
    EXPECT_FALSE(StartProcess(QStringLiteral("./touch"), {QStringLiteral("made")}, dir.path()));
    EXPECT_FALSE(StartProcess(QString(), {}, dir.path()));
    EXPECT_FALSE(StartProcess(QStringLiteral("/nonexistent/program"), {}, dir.path()));
}

TEST(StartProcess, RunsTheProgramInTheFolderWithArgumentsAsTheyStand)
{
    QTemporaryDir dir;
    // Shell characters in an argument reach the program untouched: no shell runs.
    const QString name = QStringLiteral("a b;touch injected");
    qint64 pid = 0;
    ASSERT_TRUE(StartProcess(QStringLiteral("/usr/bin/touch"), {name}, dir.path(), &pid));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(WaitForFile(dir.filePath(name), 10000));
    // The whole string became one file name, and no second file was created.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("injected"))));
}

} // namespace
