// Times the editor's quick finder on the offscreen platform: one search from the text sent
// until its rows are in the result list, and one whose first text is overtaken by a newer
// one while its query runs, each beside the sqlite3 shell running the finder's query and
// reading the found rows. Then how free the UI thread stays while the worker searches: the
// longest gap between the ticks of a 1 ms timer on it, over a run of searches.

#include "BenchTiming.h"
#include "UiTickGap.h"
#include "editor/document/CEditorSettings.h"
#include "editor/document/DatabaseLock.h"
#include "db/sqliteplus/Connection.h"
#include "editor/quickfinder/CQuickFinderBar.h"
#include "editor/quickfinder/QuickFinderHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTableWidget>

#include <cstdio>

namespace {

// A prefix that a sixth of the fixture's answers begin with, and a shorter one that is
// typed first and overtaken.
const QString kText = QStringLiteral("sc");
const QString kFirstText = QStringLiteral("s");
constexpr int kGapSearches = 20;

// Waits, with the UI thread's events handled, until the rows of the newest text are in. The
// spy is made before the search starts: a worker that answers at once sends its signal before
// this wait begins, and it must be counted.
bool WaitForNewestRows(CQuickFinderBar &bar, const QSignalSpy &found)
{
    const quint64 newest = bar.Searcher().Generation();
    QDeadlineTimer deadline(60000);
    while (found.isEmpty() || found.last().at(0).toULongLong() != newest) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QCoreApplication::processEvents(); // the list is filled by the same queued call
    return true;
}

// The worker has taken its text and runs the query: it holds the database lock.
void WaitUntilQueryRuns()
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && DatabaseLock().tryLock())
        DatabaseLock().unlock();
}

double OneSearch(CQuickFinderBar &bar)
{
    return BestSeconds([&] {
        QSignalSpy found(&bar.Searcher(), &QuickFinderSearch::Found);
        bar.Search(kText);
        if (!WaitForNewestRows(bar, found))
            throw QStringLiteral("no rows for the search");
    });
}

double OvertakenSearch(CQuickFinderBar &bar)
{
    return BestSeconds([&] {
        QSignalSpy found(&bar.Searcher(), &QuickFinderSearch::Found);
        bar.Search(kFirstText);
        WaitUntilQueryRuns();
        bar.Search(kText);
        if (!WaitForNewestRows(bar, found))
            throw QStringLiteral("no rows for the newer text");
    });
}

// The longest time the UI thread went without handling its timer while searches ran.
double LongestUiGap(CQuickFinderBar &bar, double &searching)
{
    UiTickGap gap;
    gap.Start();
    for (int i = 0; i < kGapSearches; ++i) {
        QSignalSpy found(&bar.Searcher(), &QuickFinderSearch::Found);
        bar.Search(i % 2 ? kText : kFirstText);
        if (!WaitForNewestRows(bar, found))
            throw QStringLiteral("no rows while measuring the UI thread");
    }
    searching = gap.ElapsedSeconds();
    return gap.LongestMs();
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_quick_finder <fixture database>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString shellSql = QStringLiteral("SELECT qid FROM question WHERE answer GLOB '%1*' ORDER BY LENGTH(answer), "
                                            "answer LIMIT 50; SELECT q.* FROM question q WHERE q.qid IN (SELECT qid FROM "
                                            "question WHERE answer GLOB '%1*' ORDER BY LENGTH(answer), answer LIMIT 50)")
                                 .arg(kText);
    try {
        CEditorSettings settings;
        // No set's window: the benchmark only searches.
        class NoSetHost : public QuickFinderHost
        {
        public:
            SetRow ActiveSetRow() const override { return {}; }
            sqliteplus::Connection &Connection() const override { return connection; }
            void OpenSet(int) override {}
            mutable sqliteplus::Connection connection;
        } host;
        CQuickFinderBar bar(settings, path, host);
        bar.resize(1000, 400);
        bar.show();
        bar.StartSearchThread();
        double one = 0, overtaken = 0, searching = 0, gap = 0;
        QSignalSpy first(&bar.Searcher(), &QuickFinderSearch::Found);
        bar.Search(kText); // the worker's connection opened and the file read once
        if (!WaitForNewestRows(bar, first))
            throw QStringLiteral("no rows for the first search");
        one = OneSearch(bar);
        overtaken = OvertakenSearch(bar);
        gap = LongestUiGap(bar, searching);
        const size_t rows = size_t(bar.ResultList()->rowCount());
        const double shell = ShellSeconds(path, shellSql);
        ReportRows("quick finder: one search", rows, one, shell, "editor");
        ReportRows("quick finder: search overtaking another", rows, overtaken, shell, "editor");
        // As the smart-learning page's workers: the UI thread never stalls past 50 ms.
        ReportFigure(QStringLiteral("quick finder: UI thread while searching"),
                     QStringLiteral("%1 searches in %2 s  longest UI-thread gap %3 ms")
                         .arg(kGapSearches)
                         .arg(searching, 0, 'f', 3)
                         .arg(gap, 0, 'f', 1),
                     QStringLiteral("gap <= 50 ms"), gap <= 50);
    } catch (const QString &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
