// Opens the benchmark set in the real editor, as Ctrl+O does with the set chosen in the
// tree, until the first screen of its grid is painted: the main frame's status bar reports
// the load as it goes. Beside it the sqlite3 shell reads the same rows and the first screen
// of questions. Given larger fixtures too, it tells how the open grows with the set.
// The editor runs on the offscreen platform, in a home of its own, on a copy of each fixture
// (closing a set may trim its empty rows at the end).

#include "BenchAccount.h"
#include "BenchTiming.h"
#include "db/zdb3/ElementTree.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
constexpr int kScreenRows = 40;
constexpr int kPaintTimeoutMs = 60000;

// Counts the paints of a widget.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted += event->type() == QEvent::Paint;
        return false;
    }
    int painted = 0;
};

struct OpenFigures
{
    size_t rows = 0;
    double editor = 0;
    double shell = 0;
};

// The editor on its own account: the registry names the copy of the fixture and selects the
// set in the tree, as the study program leaves it.
OpenFigures MeasureOpen(const QString &fixture)
{
    const BenchAccount account(fixture, kSetPath);
    const QProcessEnvironment environment = account.Environment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER"})
        qputenv(name, environment.value(QString::fromLatin1(name)).toUtf8());

    OpenFigures figures;
    auto app = std::make_unique<CZelEditorApp>();
    if (!app->InitInstance({}))
        throw QStringLiteral("the editor did not start on %1").arg(account.Database());
    QApplication::processEvents();
    const int sid = zdb3::GetElementIdByPath(sqliteplus::NewStatement(app->Connection()), 0, kSetPath);
    if (sid <= 0)
        throw QStringLiteral("no benchmark set in %1").arg(fixture);
    figures.editor = 1e30;
    for (int i = 0; i < kBenchRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        app->OnFileOpen();
        CChildFrame *child = app->MainFrame()->ActiveChild();
        if (!child)
            throw QStringLiteral("the set did not open");
        PaintWatch watch;
        child->View()->Grid()->viewport()->installEventFilter(&watch);
        const QDeadlineTimer deadline(kPaintTimeoutMs);
        while (watch.painted == 0 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        figures.editor = std::min(figures.editor, double(timer.nsecsElapsed()) / 1e9);
        figures.rows = child->View()->Document().qid_table.size();
        child->View()->Grid()->viewport()->removeEventFilter(&watch);
        // Closing is no part of the open.
        app->MainFrame()->MdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
    app->ExitInstance();
    app.reset();
    figures.shell = ShellSeconds(
        account.Database(),
        QStringLiteral("SELECT qid FROM section WHERE sid = %1 ORDER BY rowid; SELECT q.* FROM question q WHERE "
                       "q.qid IN (SELECT qid FROM section WHERE sid = %1 ORDER BY rowid LIMIT %2)")
            .arg(sid)
            .arg(kScreenRows));
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    StartWindowFigureOutput();
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zel_bench_editor_open <fixture database> [larger fixtures...]\n");
        return 2;
    }
    try {
        std::vector<OpenFigures> all;
        for (int i = 1; i < argc; ++i) {
            all.push_back(MeasureOpen(QString::fromLocal8Bit(argv[i])));
            ReportRows("editor: open a set until painted", all.back().rows, all.back().editor, all.back().shell,
                       "editor");
        }
        // The open grows linearly with the rows: from the first fixture to the largest, the
        // time per row does not grow (by more than the noise of one run).
        if (all.size() > 1) {
            const OpenFigures &first = all.front();
            const OpenFigures &last = all.back();
            const double growth = (last.editor / double(last.rows)) / (first.editor / double(first.rows));
            ReportFigure(QStringLiteral("editor: open, growth of the set"),
                         QStringLiteral("%1 to %2 rows: time per row x%3").arg(first.rows).arg(last.rows).arg(growth, 0, 'f', 2),
                         QStringLiteral("<= 1.2, linear"), growth <= 1.2);
        }
        return 0;
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
