#pragma once

// Timing shared by the benchmarks, and quiet while they measure: the best of a few runs, so that a busy machine's
// stalls do not count, and the same for a query run by the sqlite3 shell.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// One run of the sqlite3 shell with its output drained; a failure is thrown with its message.
inline void RunShell(const QStringList &arguments)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("sqlite3"), arguments);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw QStringLiteral("sqlite3 shell failed: ") + QString::fromLocal8Bit(shell.readAllStandardError());
}

// The shell prints every row to a pipe that is drained, as a program would read them.
inline double ShellSeconds(const QString &path, const QString &sql)
{
    return BestSeconds([&] { RunShell({QStringLiteral("-batch"), path, sql}); });
}

// One figure of rows handled by the program (named by who) beside the shell, as a ratio.
inline void ReportRows(const char *what, size_t count, double program, double shell, const char *who = "model")
{
    std::printf("%-40s %8zu rows  %s %7.3f s  sqlite3 shell %7.3f s  ratio %5.2f (goal <= 2)\n", what, count, who,
                program, shell, program / shell);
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
