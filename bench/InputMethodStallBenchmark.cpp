// How long the window's thread stalls while the input method is turned on and off with a
// framework that has hung: IBus at a socket that never answers, a session bus that never
// answers, and a FIFO where IBus's address file should be. The stall is the longest gap
// between the ticks of a 1 ms timer until both requests have ended; the goal is 50 ms. The
// window tests bound the same stall by a quarter of a second, which a loaded machine keeps;
// this is the calm machine's figure.

#include "BenchTiming.h"
#include "UiTickGap.h"
#include "platform/IBusAddress.h"
#include "platform/InputMethodSwitch.h"
#include "tests/support/HungInputFramework.h"
#include "tests/support/PrivateDBus.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


#include <chrono>
#include <cstdio>

namespace {

constexpr double kGoalMs = 50;

using Hung = HungInputFramework::Kind;

// The longest stall of the best of a few rounds, so that a busy machine's stalls do not count.
double LongestStallMs(Hung hung, const QString &busAddress, const QString &addressFile)
{
    double best = 1e30;
    for (int round = 0; round < kBenchRepeats; ++round) {
        HungInputFramework framework(hung, busAddress, addressFile);
        if (!framework.Ready())
            throw QStringLiteral("cannot hang the framework (a silent socket, or the FIFO %1)").arg(addressFile);
        const std::unique_ptr<HangBreaker> breaker = framework.Breaker();
        InputMethodSwitch inputMethod;
        QSignalSpy done(&inputMethod, &InputMethodSwitch::Finished);
        UiTickGap gap;
        gap.Start();
        inputMethod.ApplyFocusSetting(InputMethodSwitch::kOpen);
        inputMethod.ApplyFocusSetting(InputMethodSwitch::kClosed);
        const bool ended = QTest::qWaitFor([&] { return done.count() >= 2; }, 15000);
        gap.Stop();
        if (breaker->Dismiss() || !ended)
            throw QStringLiteral("the window's thread was held until freed");
        best = std::min(best, gap.LongestMs());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    StartWindowFigureOutput();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("DISPLAY", ":7");
    QApplication app(argc, argv);
    try {
        PrivateDBus bus;
        if (bus.Address().isEmpty())
            throw QStringLiteral("no private session bus");
        const QString addressFile =
            IBusAddress::AddressFilePath(config.path(), IBusAddress::MachineId(), QStringLiteral(":7"));
        const std::pair<Hung, const char *> cases[] = {
            {Hung::IBus, "input method on/off, IBus hung: stall"},
            {Hung::SessionBus, "input method on/off, session bus hung: stall"},
            {Hung::AddressFile, "input method on/off, FIFO address file: stall"},
        };
        for (const auto &[hung, what] : cases) {
            if (hung == Hung::AddressFile && addressFile.isEmpty())
                continue; // a machine without a machine id has no address file to hang on
            ReportAtMost(QString::fromUtf8(what), LongestStallMs(hung, bus.Address(), addressFile), kGoalMs,
                         QStringLiteral("ms"), 1);
        }
    } catch (const QString &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
