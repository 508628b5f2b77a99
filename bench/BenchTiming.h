#pragma once

// Timing shared by the benchmarks, and quiet while they measure: the best of a few runs, so that a busy machine's
// stalls do not count, and the same for a query run by the sqlite3 shell.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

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

// Silences the standard output while it lives: the model's traces would drown the figures.
class QuietStandardOutput
{
public:
    QuietStandardOutput()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStandardOutput()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};
