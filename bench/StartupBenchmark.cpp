// Times the study program's start-up on the benchmark database: from starting Zel7 to its
// first window (the splash) and to its main window on the set of 100,000 questions, which
// counts that set's questions, with the learner's smart-learning list holding the whole
// set. Its yardstick is what any program doing that work pays: a bare Qt program showing a
// window, plus the sqlite3 shell opening the same file and counting the usable questions
// of the same set. The three take turns, as the editor's start-up is timed. Then the
// resident memory of Zel7 at its main window on the sample set of the installed database.
// Zel7 runs on an account of its own in a temporary folder, on the offscreen platform (or
// the one QT_QPA_PLATFORM names), its learner already known, so no question stops it.
//
// Zel7 chooses its fonts as on a Japanese desktop whatever the locale, so the bare window
// is measured in that same font configuration.

#include "BenchAccount.h"
#include "BenchStartup.h"
#include "BenchTiming.h"
#include "db/sqliteplus/SqliteException.h"
#include "platform/TraceLines.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
const QString kSampleSetPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
// The installed database, beside the programs' folder.
const QString kTemplateDatabase = QStringLiteral("/../share/zel7/data/database.zeldb7$");
constexpr qint64 kKilobytesPerMegabyte = 1024;
// Zel7 writes these traces as it gets there; the bare window writes the editor's line.
const QByteArray kSplashShown = QByteArray("[") + TraceLines::kPreparingRegistry + "]";
const QByteArray kMainWindowShown = TraceLines::kMainWindowShown;
const QByteArray kBareWindowShown = TraceLines::kMainFrameShown;
// What the main window counts of its current set, done by the shell.
const QString kShellCount = QStringLiteral(
    "SELECT count(*) FROM question WHERE qid IN (SELECT qid FROM section WHERE sid="
    "(SELECT eid FROM element_info WHERE name='十万問')) AND question<>'' AND answer<>''");
constexpr double kRatioGoal = 1.5;

Launch Zel7(const QString &program, const BenchAccount &account)
{
    return {program, account.Environment(), kMainWindowShown, kSplashShown};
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
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString program = folder + QStringLiteral("/Zel7");
    try {
        const BenchAccount account(fixture, kSetPath);
        FillSmartLearningList(account.Database(), kSetPath, kBenchUid);
        const QList<StartFigures> starts = BestStarts(
            {Started(Zel7(program, account)),
             Started({folder + QStringLiteral("/zel_bench_bare_window"),
                      InJapaneseFontConfiguration(account.Environment()), kBareWindowShown}),
             ShellRead(account.Database(), kShellCount)});
        const StartFigures &zel = starts[0];
        const double bare = starts[1].seconds;
        const double shell = starts[2].seconds;

        const BenchAccount sample(folder + kTemplateDatabase, kSampleSetPath);
        AddBenchLearner(sample.Database());
        const qint64 sampleResident = BestStarts({Started(Zel7(program, sample))})[0].residentKilobytes;

        const qint64 databaseMegabytes = QFile(account.Database()).size() / (1024 * 1024);
        // The splash and the peak memory have no goal of their own: they stand beside the start-up's.
        const double ratio = zel.seconds / (bare + shell);
        ReportFigure(QStringLiteral("start-up, full smart-learning list"),
                     QStringLiteral("Zel7 %1 s (splash %2 s)  bare Qt window %3 s + sqlite3 open and count the set"
                                    " %4 s  ratio %5  peak %6 MB (database file %7 MB)")
                         .arg(zel.seconds, 0, 'f', 3)
                         .arg(zel.earlySeconds, 0, 'f', 3)
                         .arg(bare, 0, 'f', 3)
                         .arg(shell, 0, 'f', 3)
                         .arg(ratio, 0, 'f', 2)
                         .arg(zel.peakKilobytes / kKilobytesPerMegabyte)
                         .arg(databaseMegabytes),
                     QStringLiteral("ratio <= %1").arg(kRatioGoal), ratio <= kRatioGoal);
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
