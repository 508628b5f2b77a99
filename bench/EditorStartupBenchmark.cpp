// Starts the built ZelEditor7 on the benchmark database and times it to its main frame,
// beside a bare Qt program showing a main window, and takes its resident memory there. Then
// the browser tab: the editor is run once more (by this program in a process of its own,
// the real application object on the same account) and its browser tab shown, to tell what
// the web engine costs the maker who opens it. The editor runs on an account of its own in a
// temporary folder, on the offscreen platform (or the one QT_QPA_PLATFORM names).
//
// The editor chooses its fonts as on a Japanese desktop whatever the locale (it sets the font
// configuration's language), so the bare window is measured in that same font configuration:
// both then load the one Japanese face a Japanese desktop shows its windows in. The bare
// window in the environment's own font language, which in the C locale loads a Latin face
// only, is printed beside it without a goal.

#include "BenchAccount.h"
#include "BenchMemory.h"
#include "BenchStartup.h"
#include "BenchTiming.h"
#include "editor/window/CMainFrame.h"
#include "editor/window/CWorkspaceBar.h"
#include "editor/window/CZelEditorApp.h"
#include "platform/ControlIds.h"
#include "platform/TraceLines.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWebViewId = 1046;
// What the browser tab is given to settle after its view is there: the engine starts its
// processes in the background.
constexpr int kSettleMs = 1000;
const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
const QByteArray kMainFrameShown = TraceLines::kMainFrameShown;
// The memory of the comparable desktop program the goal names, measured on this machine.
constexpr qint64 kResidentGoalMegabytes = 114;
constexpr qint64 kKilobytesPerMegabyte = 1024;

// Runs and lets the event loop turn until the time is up.
void Settle(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
}

// In the process of its own: the real application on the account of the environment; the
// memory at its main frame, and after its browser tab was first shown, with the time that
// took, on the standard output.
int RunBrowserTab(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication application(argc, argv);
    CZelEditorApp app;
    if (!app.InitInstance({}))
        return 1;
    Settle(kSettleMs);
    const qint64 before = StatusKilobytes(QApplication::applicationPid(), "VmRSS");
    QElapsedTimer clock;
    clock.start();
    app.MainFrame()->Workspace()->ShowBrowserTab();
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!ControlIds::Find(app.MainFrame(), kWebViewId) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const double shown = double(clock.nsecsElapsed()) / 1e9;
    Settle(kSettleMs);
    const qint64 after = StatusKilobytes(QApplication::applicationPid(), "VmRSS");
    std::printf("tab %lld %lld %.6f\n", static_cast<long long>(before), static_cast<long long>(after), shown);
    std::fflush(stdout);
    std::_Exit(0); // the engine's processes are not waited for
}

struct TabFigures
{
    qint64 beforeKilobytes = 0;
    qint64 afterKilobytes = 0;
    double seconds = 0;
};

TabFigures MeasureBrowserTab(const QString &self, const QProcessEnvironment &environment)
{
    QProcess process;
    QProcessEnvironment withEngine = environment;
    // The page process refuses to start as root inside its sandbox.
    withEngine.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(withEngine);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(self, {QStringLiteral("--browser-tab")});
    if (!process.waitForFinished(kStartTimeoutMs) || process.exitCode() != 0)
        throw QStringLiteral("the browser tab run failed");
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[0] == "tab")
            return {words[1].toLongLong(), words[2].toLongLong(), words[3].toDouble()};
    }
    throw QStringLiteral("the browser tab run gave no figures");
}

qint64 Megabytes(qint64 kilobytes)
{
    return kilobytes / kKilobytesPerMegabyte;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--browser-tab")
        return RunBrowserTab(argc, argv);
    StartFigureOutput();
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zel_bench_editor_startup <fixture database> <folder of ZelEditor7>\n");
        return 2;
    }
    const QString fixture = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    try {
        const BenchAccount account(fixture, kSetPath);
        const QString bareWindow = folder + QStringLiteral("/zel_bench_bare_window");
        const QList<StartFigures> starts = BestStarts(
            {Started({folder + QStringLiteral("/ZelEditor7"), account.Environment(), kMainFrameShown}),
             Started({bareWindow, InJapaneseFontConfiguration(account.Environment()), kMainFrameShown}),
             Started({bareWindow, account.Environment(), kMainFrameShown})});
        const StartFigures &editor = starts[0];
        const StartFigures &bare = starts[1];
        const StartFigures &bareInOwnFonts = starts[2];
        const TabFigures tab = MeasureBrowserTab(QCoreApplication::applicationFilePath(), account.Environment());

        const double ratio = editor.seconds / bare.seconds;
        ReportFigure(QStringLiteral("editor: start-up to its main frame"),
                     QStringLiteral("ZelEditor7 %1 s  bare Qt window %2 s  ratio %3")
                         .arg(editor.seconds, 7, 'f', 3)
                         .arg(bare.seconds, 7, 'f', 3)
                         .arg(ratio, 5, 'f', 2),
                     QStringLiteral("ratio <= 1.5"), ratio <= 1.5);
        // No goal: the same bare window in the environment's own font language.
        std::fprintf(FigureStream(), "%-44s %7.3f s, ratio %5.2f\n", "editor: bare window in the locale's own fonts",
                     bareInOwnFonts.seconds, editor.seconds / bareInOwnFonts.seconds);
        ReportAtMost(QStringLiteral("editor: resident memory at its main frame (bare window %1 MB)")
                         .arg(Megabytes(bare.residentKilobytes)),
                     double(Megabytes(editor.residentKilobytes)), double(kResidentGoalMegabytes), QStringLiteral("MB"),
                     0);
        // No goal: what the web engine costs once the maker opens the tab.
        std::fprintf(FigureStream(), "%-44s %7.3f s to its web view, resident %lld MB, before it %lld MB\n",
                     "editor: browser tab first shown", tab.seconds, static_cast<long long>(Megabytes(tab.afterKilobytes)),
                     static_cast<long long>(Megabytes(tab.beforeKilobytes)));
        return 0;
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
