// Times the smart-learning choice of 50 questions, the level calculation and the forgetting
// curves' data (time axis, average curve, study time; display periods of 30 and 730 days)
// on a list holding the whole benchmark set, each beside the sqlite3 shell reading the rows
// that work needs from the same file; and how long the UI thread's event loop stalls while
// the curves are calculated in the background.

#include "BenchAccount.h"
#include "BenchTiming.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "planning/historychoice/AutoSelect.h"
#include "planning/smartlearning/CurveWorker.h"
#include "planning/smartlearning/LevelWorkerTable.h"
#include "platform/RandomSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

using namespace sqliteplus;

namespace {

// The learner whose rows both the model calls and the shell's queries read, so the two sides work
// on the same data.
constexpr int kUid = 1;
constexpr int kChosen = 50;
// A fixed instant rather than the clock, so every run chooses, counts levels and draws curves as
// of the same moment.
constexpr qint64 kNow = 1765000000 + 86400; // a day after the fixture's last answers
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

// Passes when the model takes at most goal times the shell's time. For example, a model time of
// 0.120 s against a shell time of 0.060 s gives a ratio of 2.00, which meets goals of 2 and 3 but
// not 1. A shell time of zero makes the ratio infinite, so the figure fails.
void Report(const QString &what, double model, double shell, int goal)
{
    const double ratio = model / shell;
    ReportFigure(what,
                 QStringLiteral("model %1 s  sqlite3 shell %2 s  ratio %3")
                     .arg(model, 7, 'f', 3)
                     .arg(shell, 7, 'f', 3)
                     .arg(ratio, 5, 'f', 2),
                 QStringLiteral("ratio <= %1").arg(goal), ratio <= goal);
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    // Checked before the try, so a wrong call exits with 2, apart from the 1 of a failed run.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_smart_learning <fixture database>\n");
        return 2;
    }
    try {
        // The fixture is copied into a temporary folder, so filling the list and the model's work
        // change the copy and not the given file. The folder goes when dir leaves scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("smart.zeldb7"));
        if (!dir.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[1]), path))
            throw QStringLiteral("cannot copy the fixture");

        // The returned id names the list in every request below and in the shell's subquery.
        const int list = FillSmartLearningList(path, kSetPath, kUid);
        Connection connection;
        connection.Open(path);
        StatementPtr h = NewStatement(connection);
        // Spliced into each shell query as the IN set, so the shell reads only the list's
        // questions, as the model does.
        const QString listIds = QStringLiteral("(SELECT qid FROM section WHERE sid=%1)").arg(list);

        AutoSelectRequest request;
        request.uid = kUid;
        request.sid = list;
        request.now = kNow;
        request.count = kChosen;
        size_t chosen = 0;
        // chosen is written by every run of the lambda, so it reports the size from the last run
        // BestSeconds made.
        const double choice = BestSeconds([&] {
            const AutoSelectResult result = DoAutoSelect(h, request, RandomSource::Default());
            if (!result.ok)
                throw QStringLiteral("the choice failed");
            chosen = result.chosen.size();
        });
        // QString::arg fills every occurrence of the lowest placeholder, so .arg(kUid) fills both
        // %1 and .arg(listIds) fills all three %2.
        const double choiceShell = ShellSeconds(
            path, QStringLiteral("SELECT * FROM memory_rate WHERE uid=%1 AND qid IN %2;"
                                 " SELECT qid, max(LastStudyTime) FROM question_log WHERE qid IN %2 AND uid=%1"
                                 " GROUP BY qid ORDER BY qid;"
                                 " SELECT qid FROM question WHERE qid IN %2 AND NOT(question='' AND answer=''"
                                 " AND hint='' AND description='' AND wavfilename='' AND pronounce='');")
                      .arg(kUid)
                      .arg(listIds));
        Report(QStringLiteral("choice of %1 questions").arg(chosen), choice, choiceShell, 3);

        // Timed once, outside the loop: its query has no period, so both periods are held to the
        // same yardstick.
        const double levelShell = ShellSeconds(
            path, QStringLiteral("SELECT qid, level, l1_time, l2_time, l3_time, l4_time, l5_time, l6_time, l7_time,"
                                 " l8_time, l9_time, l10_time FROM memory_rate WHERE uid=%1 AND qid IN %2")
                      .arg(kUid)
                      .arg(listIds));
        for (int period : {30, 730}) {
            qint64 counted = 0;
            // As the worker does it: a connection of its own, then the table.
            const double level = BestSeconds([&] {
                // Opening the connection inside the lambda counts its cost in every run, as the
                // worker pays it.
                Connection own;
                own.Open(path);
                LevelTable table;
                if (!ComputeLevelTable(NewStatement(own), LevelRequest{path, kUid, list, period, kNow}, table))
                    throw QStringLiteral("the level calculation failed");
                // Reset on each run, or the sums of repeated runs would add up; the count is the
                // sum of the table's last row.
                counted = 0;
                for (qint32 n : table.back())
                    counted += n;
            });
            Report(QStringLiteral("level calculation, %1 days (%2 counted)").arg(period).arg(counted), level,
                   levelShell, 2);
        }

        // The three reads the curves need: the list's questions that are not empty (the
        // average is over them), their histories and the study runs of the time axis.
        const double historyShell = ShellSeconds(
            path, QStringLiteral("SELECT s.qid FROM section s JOIN question q ON q.qid = s.qid WHERE s.sid = %3"
                                 " AND NOT(q.question='' AND q.answer='' AND q.hint='' AND q.description=''"
                                 " AND q.wavfilename='' AND q.pronounce='');"
                                 " SELECT dql.qid, dl.EndTime, dql.ext1, dql.ext2 FROM daily_question_log AS dql,"
                                 " daily_log AS dl WHERE dql.ext1!='' AND dql.ext1>0 AND dql.did=dl.did AND dl.lid IN"
                                 " (SELECT lid FROM log_id WHERE uid=%1) AND dql.qid IN %2 ORDER BY dql.qid, dl.EndTime;"
                                 " SELECT StartTime, EndTime FROM daily_log WHERE did IN (SELECT did FROM"
                                 " daily_question_log WHERE ext1!='' AND ext1>0 AND qid IN (SELECT qid FROM section"
                                 " WHERE sid=%3)) AND lid IN (SELECT lid FROM log_id WHERE uid=%1) ORDER BY did;")
                      .arg(kUid)
                      .arg(listIds)
                      .arg(list));
        // The curve timings of both periods stand beside the one historyShell, whose .arg calls
        // fill %1 with the learner, %2 with the subquery and %3 with the list.
        for (int period : {30, 730}) {
            const CurveRequest request{path, kUid, list, period, kNow};
            size_t points = 0;
            const double curves = BestSeconds([&] {
                Connection own;
                own.Open(path);
                CurveData data;
                // Never set here, so Calculate runs to its end each time.
                const std::atomic<bool> stop{false};
                if (!CurveWorker::Calculate(request, data, &stop, own))
                    throw QStringLiteral("the curve calculation failed");
                points = data.average.size();
            });
            Report(QStringLiteral("average curve and axis, %1 days (%2 points)").arg(period).arg(points), curves,
                   historyShell, 3);

            // The worker as the page starts it: the UI thread's timer keeps ticking.
            CurveWorker worker;
            QEventLoop loop;
            // Connected before Start, so no Finished can come before the connection exists.
            QObject::connect(&worker, &CurveWorker::Finished, &loop, &QEventLoop::quit);
            QElapsedTimer sinceTick;
            qint64 longestGap = 0;
            QTimer tick;
            // Each tick keeps the largest time since the previous one: ticks every 10 ms give gaps
            // near 10, while a single 60 ms stall records 60 and fails the 50 ms goal.
            QObject::connect(&tick, &QTimer::timeout, [&] {
                longestGap = std::max(longestGap, sinceTick.restart());
            });
            // The 10 ms interval is itself part of every gap, so even a free loop reports about 10
            // ms, not zero.
            tick.start(10);
            sinceTick.start();
            QElapsedTimer whole;
            whole.start();
            worker.Start(request);
            loop.exec();
            // whole spans from just before Start to the end of loop.exec, so it includes the time
            // until Finished reaches the loop.
            ReportFigure(QStringLiteral("curves, UI thread, %1 days").arg(period),
                         QStringLiteral("background %1 s  longest UI stall %2 ms")
                             .arg(double(whole.nsecsElapsed()) / 1e9, 7, 'f', 3)
                             .arg(longestGap, 4),
                         QStringLiteral("stall <= 50 ms"), longestGap <= 50);
        }
        return 0;
    } catch (const SqliteException &e) {
        std::fprintf(stderr, "%s : %s\n", e.what(), qPrintable(e.Message()));
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    // Both catches fall through here, so any failure the benchmark raises exits with 1.
    return 1;
}
