// How long the editor's UI thread stalls when a maker pastes a value at the value limit
// (16,777,216 bytes) into a region of the editing pane, pastes one byte more (refused with
// the limit's message), and selects a grid row whose question text at the limit is all
// part-of-speech tags. The
// stall is the longest gap between the ticks of a 1 ms timer on the UI thread while the
// maker's action and everything it queues run, paints included; the goal is a second.
// The editor runs on the offscreen platform unless the caller names another, in an account
// of its own, on a database made here.

#include "BenchAccount.h"
#include "BenchTiming.h"
#include "UiTickGap.h"
#include "db/zdb3/Schema.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/window/CChildFrame.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CZelEditorApp.h"
#include "editor/window/CZelEditorView.h"
#include "platform/ControlIds.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kQid = 1000000;
constexpr double kGoalMs = 1000;
// After the action: time for what it queued (a paint, the limit's message) to run.
constexpr int kSettleMs = 300;

QString MakeDatabase(const QString &folder)
{
    const QString path = folder + QStringLiteral("/region-stall.zeldb7");
    sqliteplus::Connection connection;
    connection.Open(path, sqliteplus::Connection::kOpenCreate);
    const sqliteplus::StatementPtr h = sqliteplus::NewStatement(connection);
    // Part-of-speech tags, which the grid and the pane show as labels, from end to end.
    const QString atLimit = QStringLiteral("%no ").repeated(qsizetype(zdb3::kMaxValueBytes) / 4);
    if (!zdb3::CreateBaseTables(h) || modelrows::AddFolder(h, 4, QStringLiteral("F")) != 4
        || modelrows::AddSet(h, 5, QStringLiteral("S"), 4) != 5
        || !modelrows::AddQuestion(h, modelrows::Question(kQid, QStringLiteral("q"), QStringLiteral("a")), 5)
        || !modelrows::AddQuestion(h, modelrows::Question(kQid + 1, atLimit, QStringLiteral("long")), 5))
        throw QStringLiteral("cannot make the database in %1").arg(folder);
    return path;
}

// The longest gap between ticks of a 1 ms timer from the action's start until it is done
// and kSettleMs have passed; a message box that opens meanwhile is closed as a maker would.
double LongestStallMs(const std::function<void()> &action, bool *messageShown = nullptr)
{
    UiTickGap gap([messageShown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (messageShown)
                *messageShown = true;
            box->accept();
        }
    });
    bool done = false;
    gap.Start();
    QTimer::singleShot(0, [&] {
        action();
        done = true;
    });
    QDeadlineTimer settled(QDeadlineTimer::Forever);
    while (!done || !settled.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && settled.isForever())
            settled = QDeadlineTimer(kSettleMs);
    }
    gap.Stop();
    return gap.LongestMs();
}

void Paste(QWidget *region, const QString &text)
{
    QApplication::clipboard()->setText(text);
    region->setFocus();
    static_cast<QPlainTextEdit *>(region)->selectAll();
    QApplication::processEvents();
    QTest::keyClick(region, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

int main(int argc, char **argv)
{
    StartWindowFigureOutput();
    QApplication application(argc, argv);
    try {
        QTemporaryDir folder;
        const BenchAccount account(MakeDatabase(folder.path()), QStringLiteral("F/S"));
        const QProcessEnvironment environment = account.Environment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER"})
            qputenv(name, environment.value(QString::fromLatin1(name)).toUtf8());
        auto app = std::make_unique<CZelEditorApp>();
        if (!app->InitInstance({}))
            throw QStringLiteral("the editor did not start");
        CChildFrame *child = app->OpenDocumentFile(QStringLiteral("F/S"));
        if (!child)
            throw QStringLiteral("the set did not open");
        app->MainFrame()->activateWindow();
        if (!QTest::qWaitForWindowExposed(app->MainFrame()))
            throw QStringLiteral("the main frame was not shown");
        CZelEditorView *view = child->View();
        view->SelectRow(0);
        QApplication::processEvents();
        QWidget *hint = ControlIds::FindAs<QWidget>(view, 1067);
        QWidget *question = ControlIds::FindAs<QWidget>(view, 1066);

        const QString atLimit(qsizetype(zdb3::kMaxValueBytes), u'h');
        const double pasted = LongestStallMs([&] { Paste(hint, atLimit); });
        ReportAtMost(QStringLiteral("editor: paste a value at the limit"), pasted, kGoalMs, QStringLiteral("ms"), 1);

        bool told = false;
        const QString pastLimit(qsizetype(zdb3::kMaxValueBytes) + 1, u'x');
        const double refused = LongestStallMs([&] { Paste(question, pastLimit); }, &told);
        if (!told)
            throw QStringLiteral("a paste past the limit was not refused");
        ReportAtMost(QStringLiteral("editor: paste one byte past the limit"), refused, kGoalMs, QStringLiteral("ms"), 1);

        view->Grid()->setFocus();
        const double selected = LongestStallMs([&] { QTest::keyClick(view->Grid(), Qt::Key_Down); });
        if (view->GetSelectedRow() != 1)
            throw QStringLiteral("the row at the limit was not selected");
        ReportAtMost(QStringLiteral("editor: select a row with a value at the limit"), selected, kGoalMs,
                     QStringLiteral("ms"), 1);

        view->Document().SetModifiedFlag(false);
        app->ExitInstance();
        return 0;
    } catch (const QString &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(error));
    }
    return 1;
}
