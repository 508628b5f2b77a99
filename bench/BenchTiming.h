#pragma once

// Timing and output shared by the benchmarks: the best of a few runs, so that a busy machine's stalls do not
// count, the same for a query run by the sqlite3 shell, and the one line format of every figure.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

constexpr int kBenchRepeats = 3;

// The seconds one run of the work takes.
inline double OnceSeconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

inline double BestSeconds(const std::function<void()> &work)
{
    double best = 1e30;
    for (int i = 0; i < kBenchRepeats; ++i)
        best = std::min(best, OnceSeconds(work));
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

// The benchmarks' output: figures only, one line each with its goal and "met" or "MISSED",
// in one layout that bench/run counts for its closing "goals met N/M".
//
// The libraries trace to the standard output and Qt warns on the standard error; those lines
// would stand between the figures. A benchmark calls StartFigureOutput() first thing in main:
// from then on its standard output goes where its standard error goes (bench/run keeps that
// in a log of its own), and the figures go to the standard output as it was at the start.
inline FILE *&FigureStream()
{
    static FILE *stream = stdout;
    return stream;
}

inline void StartFigureOutput()
{
    std::fflush(stdout);
    if (FILE *figures = fdopen(dup(STDOUT_FILENO), "w")) {
        FigureStream() = figures;
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
}

// The same for a benchmark of windows, which then run on the offscreen platform unless the
// caller names one (xcb under a virtual X server shows what a desktop's window system costs
// the paints). Called before the application is made, which reads the platform's name.
inline void StartWindowFigureOutput()
{
    StartFigureOutput();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void ReportFigure(const QString &what, const QString &figure, const QString &goal, bool met)
{
    std::fprintf(FigureStream(), "%-44s %s  (goal %s)  %s\n", what.toUtf8().constData(), figure.toUtf8().constData(),
                 goal.toUtf8().constData(), met ? "met" : "MISSED");
    std::fflush(FigureStream());
}

// A figure whose goal is an upper bound: "value unit (goal <= limit unit)".
inline void ReportAtMost(const QString &what, double value, double limit, const QString &unit, int decimals = 3)
{
    ReportFigure(what, QStringLiteral("%1 %2").arg(value, 9, 'f', decimals).arg(unit),
                 QStringLiteral("<= %1 %2").arg(limit).arg(unit), value <= limit);
}

// Rows handled by the program (named by who) beside the sqlite3 shell doing the same, as a
// ratio with an upper bound.
inline void ReportRows(const QString &what, size_t count, double program, double shell, const char *who = "model",
                       double goal = 2)
{
    const double ratio = program / shell;
    ReportFigure(what,
                 QStringLiteral("%1 rows  %2 %3 s  sqlite3 shell %4 s  ratio %5")
                     .arg(count, 8)
                     .arg(QLatin1String(who))
                     .arg(program, 7, 'f', 3)
                     .arg(shell, 7, 'f', 3)
                     .arg(ratio, 5, 'f', 2),
                 QStringLiteral("ratio <= %1").arg(goal), ratio <= goal);
}
