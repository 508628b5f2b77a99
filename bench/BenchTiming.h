#pragma once

// Timing shared by the benchmarks: the best of a few runs, so that a busy machine's
// stalls do not count, and the same for a query run by the sqlite3 shell.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <functional>

constexpr int kBenchRepeats = 3;

inline double BestSeconds(const std::function<void()> &work)
{
    double best = 1e30;
    for (int i = 0; i < kBenchRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

// The shell prints every row to a pipe that is drained, as a program would read them.
inline double ShellSeconds(const QString &path, const QString &sql)
{
    return BestSeconds([&] {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
        if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
            throw QStringLiteral("sqlite3 shell failed: ") + QString::fromLocal8Bit(shell.readAllStandardError());
    });
}
