// Times the study program's start-up on the benchmark database: from starting Zel7 to its
// first window (the splash) and to its main window on the set of 100,000 questions, which
// counts that set's questions, with the learner's smart-learning list holding the whole
// set, beside the sqlite3 shell opening the same file and counting the usable questions of
// the same set. Then the resident memory of Zel7 at its main window on the sample set of
// the installed database. Zel7 runs on an account of its own in a temporary folder, on the
// offscreen platform (or the one QT_QPA_PLATFORM names), its learner already known, so no
// question stops it.

#include "BenchAccount.h"
#include "BenchMemory.h"
#include "BenchTiming.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/TraceLines.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRepeats = 3;
constexpr int kStartTimeoutMs = 120000;
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
const QString kSampleSetPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
// The installed database, beside the programs' folder.
const QString kTemplateDatabase = QStringLiteral("/../share/zel7/data/database.zeldb7$");
constexpr qint64 kKilobytesPerMegabyte = 1024;
// Zel7 writes these traces as it gets there.
const QByteArray kSplashShown = QByteArray("[") + TraceLines::kPreparingRegistry + "]";
const QByteArray kMainWindowShown = TraceLines::kMainWindowShown;
// What the main window counts of its current set, done by the shell.
const QString kShellCount = QStringLiteral(
    "SELECT count(*) FROM question WHERE qid IN (SELECT qid FROM section WHERE sid="
    "(SELECT eid FROM element_info WHERE name='十万問')) AND question<>'' AND answer<>''");

struct StartupTimes
{
    double splash = 0;
    double mainWindow = 0;
    qint64 peakKilobytes = 0;
    qint64 residentKilobytes = 0;
};

// Starts Zel7 on the account and takes the times of its first windows and its memory at
// the main window; it is then ended.
StartupTimes Start(const BenchAccount &account, const QString &program)
{
    QProcess zel;
    zel.setProcessEnvironment(account.Environment());
    zel.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    zel.start(program, {});
    if (!zel.waitForStarted())
        throw QStringLiteral("cannot start %1").arg(program);
    StartupTimes times;
    QByteArray output;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (times.mainWindow == 0) {
        if (!zel.waitForReadyRead(int(deadline.remainingTime())))
            throw QStringLiteral("Zel7 showed no main window: %1").arg(QString::fromUtf8(output.right(2000)));
        output += zel.readAllStandardOutput();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (times.splash == 0 && output.contains(kSplashShown))
            times.splash = seconds;
        if (output.contains(kMainWindowShown))
            times.mainWindow = seconds;
    }
    times.peakKilobytes = StatusKilobytes(zel.processId(), "VmHWM");
    times.residentKilobytes = StatusKilobytes(zel.processId(), "VmRSS");
    zel.kill();
    zel.waitForFinished();
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zel_bench_startup <fixture database> <folder of Zel7>\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    const QString program = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Zel7");
    try {
        const BenchAccount account(fixture, kSetPath);
        FillSmartLearningList(account.Database(), kSetPath, kBenchUid);
        // The first start makes the learner's option file; the ones timed find it.
        Start(account, program);
        StartupTimes best { 1e30, 1e30, 0, 0 };
        for (int i = 0; i < kRepeats; ++i) {
            const StartupTimes times = Start(account, program);
            best.splash = std::min(best.splash, times.splash);
            best.mainWindow = std::min(best.mainWindow, times.mainWindow);
            best.peakKilobytes = std::max(best.peakKilobytes, times.peakKilobytes);
        }
        const double shell = ShellSeconds(account.Database(), kShellCount);

        const BenchAccount sample(QString::fromLocal8Bit(argv[2]) + kTemplateDatabase, kSampleSetPath);
        AddBenchLearner(sample.Database());
        Start(sample, program); // the installed database is brought up to date first
        qint64 sampleResident = 1LL << 40;
        for (int i = 0; i < kRepeats; ++i)
            sampleResident = std::min(sampleResident, Start(sample, program).residentKilobytes);

        const qint64 databaseMegabytes = QFile(account.Database()).size() / (1024 * 1024);
        // The splash and the peak memory have no goal of their own: they stand beside the start-up's.
        const double ratio = best.mainWindow / shell;
        ReportFigure(QStringLiteral("start-up, full smart-learning list"),
                     QStringLiteral("Zel7 %1 s (splash %2 s)  sqlite3 open and count the set %3 s  ratio %4  peak %5 MB"
                                    " (database file %6 MB)")
                         .arg(best.mainWindow, 0, 'f', 3)
                         .arg(best.splash, 0, 'f', 3)
                         .arg(shell, 0, 'f', 3)
                         .arg(ratio, 0, 'f', 2)
                         .arg(best.peakKilobytes / kKilobytesPerMegabyte)
                         .arg(databaseMegabytes),
                     QStringLiteral("ratio <= 3"), ratio <= 3);
        ReportAtMost(QStringLiteral("resident memory at the main window, sample set"),
                     double(sampleResident) / kKilobytesPerMegabyte, 110, QStringLiteral("MB"), 0);
        return 0;
    } catch (const sqliteplus::SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
