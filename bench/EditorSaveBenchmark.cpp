// Saves the benchmark set in the real editor as Ctrl+S does after a row was inserted in front
// of the first one, which moves every row of the set one place down, until the save has
// landed and the grid shows the saved rows, and how long the window's thread went unserved
// meanwhile. Beside it the sqlite3 shell rewrites the same rows of the set in one transaction. Then a fresh window on the set is closed without any
// edit, and the statements that write are counted on the editor's connection, together with
// any transaction another connection committed meanwhile.
// The editor runs on the offscreen platform, in a home of its own, on a copy of each fixture.

#include "BenchAccount.h"
#include "BenchTiming.h"
#include "UiTickGap.h"
#include "db/zdb3/ElementTree.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/GridRows.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"

#include <QApplication>
#include <QMdiArea>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");

struct SaveFigures
{
    size_t rows = 0;
    double editor = 1e30;
    double shell = 0;
    // The longest the window's thread went unserved during any of the saves.
    double longestGapMs = 0;
    int closeWrites = 0;
    bool closeCommitted = false;
};

// The statements of a connection that write, as traced when they start. A deferred BEGIN and
// its COMMIT around reads (the editor looks at the rows under a read lock) write nothing; a
// commit that did write is seen by the data version.
int CountWrite(unsigned, void *context, void *, void *sql)
{
    static const QRegularExpression writes(
        QStringLiteral("^\\s*(BEGIN\\s+(IMMEDIATE|EXCLUSIVE)|INSERT|UPDATE|DELETE|REPLACE)"),
        QRegularExpression::CaseInsensitiveOption);
    *static_cast<int *>(context) += writes.match(QString::fromUtf8(static_cast<const char *>(sql))).hasMatch();
    return 0;
}

// The version of the file another connection has seen: it changes when a commit of any
// other connection lands.
int DataVersion(sqliteplus::Connection &connection)
{
    return GetSqlIntNoThrowOf(sqliteplus::NewStatement(connection), QStringLiteral("PRAGMA data_version"));
}

CChildFrame *OpenSet(CZelEditorApp &app)
{
    app.OnFileOpen();
    CChildFrame *child = app.MainFrame()->ActiveChild();
    if (!child)
        throw QStringLiteral("the set did not open");
    return child;
}

void CloseAll(CZelEditorApp &app)
{
    app.MainFrame()->MdiArea()->closeAllSubWindows();
    QApplication::processEvents();
}

// A row inserted in front, then the save command; best of a few, each with a row more.
void MeasureSave(CZelEditorApp &app, SaveFigures &figures)
{
    CChildFrame *child = OpenSet(app);
    CZelEditorView *view = child->View();
    CZelEditorDoc &doc = view->Document();
    for (int i = 0; i < kBenchRepeats; ++i) {
        GridRows::InsertQuestion(doc, 0);
        doc.SetModifiedFlag();
        UiTickGap gap;
        gap.Start();
        figures.editor = std::min(figures.editor, OnceSeconds([&] { view->SaveCommand(); }));
        gap.Stop();
        figures.longestGapMs = std::max(figures.longestGapMs, gap.LongestMs());
        if (doc.IsModified())
            throw QStringLiteral("the save did not land");
    }
    figures.rows = doc.qid_table.size();
    CloseAll(app);
}

void MeasureViewedClose(CZelEditorApp &app, const QString &database, SaveFigures &figures)
{
    OpenSet(app);
    sqliteplus::Connection observer;
    observer.Open(database);
    const int versionBefore = DataVersion(observer);
    sqlite3_trace_v2(app.Connection().Handle(), SQLITE_TRACE_STMT, &CountWrite, &figures.closeWrites);
    CloseAll(app);
    sqlite3_trace_v2(app.Connection().Handle(), 0, nullptr, nullptr);
    figures.closeCommitted = DataVersion(observer) != versionBefore;
}

// The shell copies the set's rows aside, deletes them and writes them again in their order,
// in one transaction.
double ShellRewriteSeconds(const QString &database, int sid)
{
    return ShellSeconds(database,
                        QStringLiteral("BEGIN IMMEDIATE; CREATE TEMP TABLE kept AS SELECT qid FROM section WHERE sid = %1 "
                                       "ORDER BY rowid; DELETE FROM section WHERE sid = %1; INSERT INTO section SELECT "
                                       "%1, qid FROM kept ORDER BY rowid; COMMIT;")
                            .arg(sid));
}

SaveFigures Measure(const QString &fixture)
{
    const BenchAccount account(fixture, kSetPath);
    const QProcessEnvironment environment = account.Environment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER"})
        qputenv(name, environment.value(QString::fromLatin1(name)).toUtf8());

    SaveFigures figures;
    auto app = std::make_unique<CZelEditorApp>();
    if (!app->InitInstance({}))
        throw QStringLiteral("the editor did not start on %1").arg(account.Database());
    QApplication::processEvents();
    const int sid = zdb3::GetElementIdByPath(sqliteplus::NewStatement(app->Connection()), 0, kSetPath);
    if (sid <= 0)
        throw QStringLiteral("no benchmark set in %1").arg(fixture);
    MeasureSave(*app, figures);
    MeasureViewedClose(*app, account.Database(), figures);
    app->ExitInstance();
    app.reset();
    figures.shell = ShellRewriteSeconds(account.Database(), sid);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    StartWindowFigureOutput();
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zel_bench_editor_save <fixture database> [more fixtures...]\n");
        return 2;
    }
    try {
        for (int i = 1; i < argc; ++i) {
            const SaveFigures figures = Measure(QString::fromLocal8Bit(argv[i]));
            ReportRows(QStringLiteral("editor: save, one row inserted in front"), figures.rows, figures.editor,
                       figures.shell, "editor", 1.2);
            // The rows are written on a worker: the window goes on painting, as while the
            // quick finder searches.
            ReportAtMost(QStringLiteral("editor: save, longest UI-thread gap"), figures.longestGapMs, 50,
                         QStringLiteral("ms"), 1);
            ReportFigure(QStringLiteral("editor: close a set only viewed"),
                         QStringLiteral("%1 rows  %2 write statements, %3")
                             .arg(figures.rows, 8)
                             .arg(figures.closeWrites)
                             .arg(figures.closeCommitted ? QStringLiteral("a commit landed")
                                                         : QStringLiteral("no commit")),
                         QStringLiteral("0 write statements, no commit"),
                         figures.closeWrites == 0 && !figures.closeCommitted);
        }
        return 0;
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
