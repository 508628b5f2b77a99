#pragma once

// Timing a program's start-up against a yardstick: each program is started, timed to the
// line it writes once its window is shown and its memory taken there, and the contenders
// take turns, so that a busy moment of a shared machine falls on all of them alike instead
// of on one contender's every start. Besides programs, a contender can be any work timed
// once a turn (the sqlite3 shell reading the data a program reads as it starts).

#include "BenchMemory.h"
#include "BenchTiming.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <functional>

constexpr int kStartupRounds = 5;
constexpr int kStartTimeoutMs = 120000;

struct StartFigures
{
    // To the line of the shown window.
    double seconds = 0;
    // To the earlier line a launch may name (Zel7's splash); 0 without one.
    double earlySeconds = 0;
    qint64 residentKilobytes = 0;
    qint64 peakKilobytes = 0;
};

struct Launch
{
    QString program;
    QProcessEnvironment environment;
    // The start of the line the program writes once its window is shown.
    QByteArray shownLine;
    QByteArray earlyLine = {};
};

// Starts the program, takes the times of its lines and its memory at the shown window; it
// is then ended.
inline StartFigures StartOnce(const Launch &launch)
{
    QProcess process;
    process.setProcessEnvironment(launch.environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(launch.program, {});
    if (!process.waitForStarted())
        throw QStringLiteral("cannot start %1").arg(launch.program);
    QByteArray output;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    StartFigures start;
    while (!output.contains(launch.shownLine)) {
        if (!process.waitForReadyRead(int(deadline.remainingTime())))
            throw QStringLiteral("%1 showed no window: %2").arg(launch.program, QString::fromUtf8(output.right(2000)));
        output += process.readAllStandardOutput();
        if (start.earlySeconds == 0 && !launch.earlyLine.isEmpty() && output.contains(launch.earlyLine))
            start.earlySeconds = double(clock.nsecsElapsed()) / 1e9;
    }
    start.seconds = double(clock.nsecsElapsed()) / 1e9;
    start.residentKilobytes = StatusKilobytes(process.processId(), "VmRSS");
    start.peakKilobytes = StatusKilobytes(process.processId(), "VmHWM");
    process.kill();
    process.waitForFinished();
    return start;
}

using Contender = std::function<StartFigures()>;

inline Contender Started(const Launch &launch)
{
    return [launch] { return StartOnce(launch); };
}

// The sqlite3 shell running the query on the database, as a contender.
inline Contender ShellRead(const QString &database, const QString &sql)
{
    return [database, sql] {
        StartFigures figures;
        figures.seconds = OnceSeconds([&] { RunShell({QStringLiteral("-batch"), database, sql}); });
        return figures;
    };
}

// The best time and the least resident memory of each contender over the rounds, after one
// round that fills the caches (and lets a program make its files on its first start); the
// peak is the highest seen, the memory a start may need.
inline QList<StartFigures> BestStarts(const QList<Contender> &contenders)
{
    QList<StartFigures> best(contenders.size(), StartFigures{1e30, 1e30, 1LL << 40, 0});
    for (int round = 0; round <= kStartupRounds; ++round) {
        for (qsizetype i = 0; i < contenders.size(); ++i) {
            const StartFigures start = contenders[i]();
            if (round == 0)
                continue;
            best[i].seconds = std::min(best[i].seconds, start.seconds);
            best[i].earlySeconds = std::min(best[i].earlySeconds, start.earlySeconds);
            best[i].residentKilobytes = std::min(best[i].residentKilobytes, start.residentKilobytes);
            best[i].peakKilobytes = std::max(best[i].peakKilobytes, start.peakKilobytes);
        }
    }
    return best;
}

// The environment with the font configuration told the text is Japanese, as both programs
// tell it for themselves, so that a bare window loads the same Japanese face they do.
inline QProcessEnvironment InJapaneseFontConfiguration(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("FC_LANG"), QStringLiteral("ja"));
    return environment;
}
