#include "platform/DBusConnector.h"
#include "platform/IBusAddress.h"
#include "platform/InputMethodSwitch.h"
#include "tests/support/EventLoopStall.h"
#include "tests/support/HungInputFramework.h"
#include "tests/support/FakeInputMethods.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WaitForSignals.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>


#include <initializer_list>
#include <limits>
#include <utility>
#include <optional>

namespace {

const QList<FakeIBusEngine> kEngines = {
    {QStringLiteral("xkb:us::eng"), QStringLiteral("en"), 0},
    {QStringLiteral("anthy"), QStringLiteral("ja"), 0},
    {QStringLiteral("mozc-jp"), QStringLiteral("ja"), 80},
};

// A switch on a bus of the test's own, which the session bus address names; no IBus unless
// a test points IBUS_ADDRESS at one, and no IBus address file of this machine's.
class InputMethodSwitchTest : public ::testing::Test
{
protected:
    // Asks for each setting in turn at once, as focus moving on quickly does, then waits until
    // every on and off asked has ended.
    bool Apply(std::initializer_list<int> settings)
    {
        qsizetype expected = finished.count();
        for (int setting : settings) {
            inputMethod.ApplyFocusSetting(setting);
            if (setting == InputMethodSwitch::kOpen || setting == InputMethodSwitch::kClosed)
                ++expected;
        }
        return WaitForSignals(finished, int(expected), 10000) && finished.count() == expected;
    }

    QList<bool> Reached() const
    {
        QList<bool> reached;
        for (const QList<QVariant> &signal : finished)
            reached.append(signal.at(0).toBool());
        return reached;
    }

    PrivateDBus bus;
    QTemporaryDir config;
    ScopedEnvironment session{"DBUS_SESSION_BUS_ADDRESS", bus.Address()};
    ScopedEnvironment ibusAddress{"IBUS_ADDRESS", QString()};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path()};
    InputMethodSwitch inputMethod;
    QSignalSpy finished{&inputMethod, &InputMethodSwitch::Finished};
};

// 1 turns fcitx5 on, 2 off, anything else leaves it; with fcitx5 running, IBus is not asked.
TEST_F(InputMethodSwitchTest, Fcitx5TurnsOnAndOffAsEachSettingAsks)
{
    ASSERT_FALSE(bus.Address().isEmpty());
    FakeFcitx5 fcitx5(bus.Address());
    FakeIBus ibus(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ASSERT_TRUE(fcitx5.Registered() && ibus.Registered());
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());

    ASSERT_TRUE(Apply({1, 0, 2, 3, -1, 1}));
    EXPECT_EQ(fcitx5.calls, QStringList({"Activate", "Deactivate", "Activate"}));
    EXPECT_TRUE(fcitx5.active);
    EXPECT_EQ(Reached(), QList<bool>({true, true, true}));
    EXPECT_TRUE(ibus.calls.isEmpty());
}

// Without fcitx5, IBus switches to a Japanese engine for on and a keyboard engine for off,
// asking the engine in use, the learner's settings and the daemon's engines first; an engine
// already of the asked kind is left as it is.
TEST_F(InputMethodSwitchTest, IBusSwitchesBetweenJapaneseAndKeyboardEngines)
{
    FakeIBus ibus(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ASSERT_TRUE(ibus.Registered());
    ASSERT_TRUE(ibus.ServeSettings(bus.Address(), {QStringLiteral("xkb:us::eng"), QStringLiteral("anthy")}));
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());

    ASSERT_TRUE(Apply({1}));
    EXPECT_EQ(ibus.calls, QStringList({"GlobalEngine", "GetValues general", "ListEngines", "SetGlobalEngine anthy"}));
    ASSERT_TRUE(Apply({1, 2}));
    ibus.globalEngine = QStringLiteral("mozc-jp"); // the learner's own pick
    for (int setting : {1, 2})
        ASSERT_TRUE(Apply({setting}));
    EXPECT_EQ(ibus.Switches(), QStringList({"anthy", "xkb:us::eng", "xkb:us::eng"}));
    EXPECT_EQ(Reached(), QList<bool>({true, false, true, true, true}));
}

// On takes the first Japanese engine of the learner's order, off the first keyboard engine;
// the order is the engines set in IBus's preferences, else the panel's last order. The rank
// decides only without an order or where it holds nothing of the asked kind; with nothing of
// that kind at all, IBus is left as it is.
TEST_F(InputMethodSwitchTest, IBusFollowsTheLearnersOrderOfEngines)
{
    const FakeIBusEngine us{QStringLiteral("xkb:us::eng"), QStringLiteral("en"), 0};
    const FakeIBusEngine jp{QStringLiteral("xkb:jp::jpn"), QStringLiteral("ja"), 50};
    const FakeIBusEngine anthy{QStringLiteral("anthy"), QStringLiteral("ja"), 90};
    const FakeIBusEngine mozc{QStringLiteral("mozc-jp"), QStringLiteral("ja"), 80};
    const QList<FakeIBusEngine> all = {us, jp, anthy, mozc};
    struct Case
    {
        const char *what;
        QList<FakeIBusEngine> engines;
        std::optional<QStringList> preload; // none: no settings service
        QStringList enginesOrder;
        QString inUse;
        int setting;
        QStringList switches;
        bool reached;
    };
    const Case cases[] = {
        {"on: the learner's Japanese engine, not the highest rank", all, QStringList{jp.name, mozc.name}, {}, jp.name, 1, {mozc.name}, true},
        {"off: the learner's keyboard, not the Japanese one", all, QStringList{us.name, anthy.name}, {}, anthy.name, 2, {us.name}, true},
        {"no engines set: the panel's order", all, QStringList{}, {mozc.name, us.name}, us.name, 1, {mozc.name}, true},
        {"no settings service: the rank", all, std::nullopt, {}, us.name, 1, {anthy.name}, true},
        {"no Japanese engine set: the rank", all, QStringList{us.name}, {}, us.name, 1, {anthy.name}, true},
        {"already of the asked kind", all, QStringList{jp.name, mozc.name}, {}, anthy.name, 1, {}, true},
        {"no engine in use", all, QStringList{anthy.name, jp.name}, {}, QString(), 2, {jp.name}, true},
        {"no Japanese engine at all", {us}, QStringList{us.name}, {}, us.name, 1, {}, false},
        {"no keyboard engine at all", {anthy}, QStringList{anthy.name}, {}, anthy.name, 2, {}, false},
    };
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());
    for (const Case &c : cases) {
        InputMethodSwitch fresh;
        QSignalSpy done(&fresh, &InputMethodSwitch::Finished);
        FakeIBus ibus(bus.Address(), c.engines, c.inUse);
        ASSERT_TRUE(ibus.Registered());
        if (c.preload) {
            ASSERT_TRUE(ibus.ServeSettings(bus.Address(), *c.preload, c.enginesOrder));
        }
        fresh.ApplyFocusSetting(c.setting);
        ASSERT_TRUE(WaitForSignals(done, 1, 10000)) << c.what;
        EXPECT_EQ(ibus.Switches(), c.switches) << c.what;
        EXPECT_EQ(done.at(0).at(0).toBool(), c.reached) << c.what;
    }
}

// Descriptions of another shape than IBus's are not read: nothing is switched, and the
// program goes on (the bus library stops a program that reads a value as the wrong type).
TEST_F(InputMethodSwitchTest, EngineDescriptionsOfAnotherShapeSwitchNothing)
{
    FakeIBus ibus(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ibus.shortDescriptions = true;
    ASSERT_TRUE(ibus.Registered());
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());

    ASSERT_TRUE(Apply({1}));
    EXPECT_EQ(ibus.calls, QStringList({"GlobalEngine", "ListEngines"})); // no settings service here
    EXPECT_EQ(Reached(), QList<bool>({false}));
}

// Focus moving on before IBus answered: the later field's setting is what stays.
TEST_F(InputMethodSwitchTest, ALaterFocusOvertakesOneStillUnderWay)
{
    FakeIBus ibus(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ASSERT_TRUE(ibus.Registered());
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());

    ASSERT_TRUE(Apply({1, 2}));
    EXPECT_EQ(Reached(), QList<bool>({false, true}));
    EXPECT_TRUE(ibus.Switches().isEmpty());
    EXPECT_EQ(ibus.globalEngine, QStringLiteral("xkb:us::eng"));
}

// A restarted IBus daemon listens at a new address: the next request goes there.
TEST_F(InputMethodSwitchTest, FollowsTheIBusDaemonToItsNewAddress)
{
    PrivateDBus restarted;
    FakeIBus before(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    FakeIBus after(restarted.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ASSERT_TRUE(before.Registered() && after.Registered());

    {
        ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());
        ASSERT_TRUE(Apply({1}));
    }
    ScopedEnvironment ibusMoved("IBUS_ADDRESS", restarted.Address());
    ASSERT_TRUE(Apply({1}));
    EXPECT_EQ(before.Switches(), QStringList({"mozc-jp"}));
    EXPECT_EQ(after.Switches(), QStringList({"mozc-jp"}));
}

// With no framework running nothing happens, nothing is written to either stream, and a
// framework that the bus could start is not started for us; with no session bus at all
// neither.
TEST_F(InputMethodSwitchTest, WithNoFrameworkNothingHappensAndNothingIsSaid)
{
    QTemporaryDir folder;
    const QString started = folder.filePath(QStringLiteral("started"));
    PrivateDBus startingBus({{QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/bin/touch ") + started}});
    ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", startingBus.Address());
    ScopedEnvironment ibusNowhere("IBUS_ADDRESS", QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("none")));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ended = Apply({1, 2});
    {
        ScopedEnvironment noSession("DBUS_SESSION_BUS_ADDRESS", QString());
        ScopedEnvironment noRuntimeBus("XDG_RUNTIME_DIR", folder.path());
        ScopedEnvironment noIBus("IBUS_ADDRESS", QString());
        inputMethod.ApplyFocusSetting(1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Reached(), QList<bool>({false, false, false}));
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(QFile::exists(started));
}

// A framework that has hung holds the window's thread no longer than a timer tick: IBus at a
// socket that takes the connection and never answers, a session bus (fcitx5's) that does
// the same, and a FIFO where IBus's address file should be. The requests end unreached, as
// with no framework. A thread held without a limit is freed after a while, so that the test
// fails on the stall it measured instead of hanging.
TEST_F(InputMethodSwitchTest, AHungFrameworkNeverHoldsTheWindowsThread)
{
    ScopedEnvironment display("DISPLAY", QStringLiteral(":7"));
    const QString addressFile =
        IBusAddress::AddressFilePath(config.path(), IBusAddress::MachineId(), QStringLiteral(":7"));
    using Hung = HungInputFramework::Kind;
    const std::pair<Hung, const char *> cases[] = {
        {Hung::IBus, "IBus at a silent socket"},
        {Hung::SessionBus, "a silent session bus"},
        {Hung::AddressFile, "a FIFO as IBus's address file"},
    };
    for (const auto &[hung, what] : cases) {
        if (hung == Hung::AddressFile && addressFile.isEmpty()) {
            ADD_FAILURE() << "this machine has no machine id to name IBus's address file by";
            continue;
        }
        HungInputFramework framework(hung, bus.Address(), addressFile);
        ASSERT_TRUE(framework.Ready()) << what;
        // A framework asked on the window's thread would hold it for a second at least (the
        // probe's limit), up to the breaker's ten: a quarter of the shortest tells that from the
        // stalls of a loaded machine, which come and go, where a thread held by the switch is
        // held at every request. So a case is measured again, up to three times, while its
        // longest stall is short enough to be such noise. The calm machine's figure is
        // bench/run's.
        constexpr qint64 kHeldMs = DBusConnector::kProbeTimeoutMs / 4;
        qint64 calmestMs = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 3 && calmestMs >= kHeldMs; ++round) {
            const std::unique_ptr<HangBreaker> breaker = framework.Breaker();
            InputMethodSwitch fresh;
            QSignalSpy done(&fresh, &InputMethodSwitch::Finished);
            EventLoopStall stall;
            stall.Start();
            fresh.ApplyFocusSetting(1);
            fresh.ApplyFocusSetting(2);
            const bool ended = WaitForSignals(done, 2, 15000);
            const qint64 longestMs = stall.Stop();
            EXPECT_FALSE(breaker->Dismiss()) << what << ": the window's thread was held until freed";
            EXPECT_TRUE(ended) << what;
            for (const QList<QVariant> &finished : done)
                EXPECT_FALSE(finished.at(0).toBool()) << what;
            calmestMs = longestMs >= 1000 ? longestMs : std::min(calmestMs, longestMs);
            if (longestMs >= 1000)
                break;
        }
        EXPECT_LT(calmestMs, kHeldMs) << what;
    }
}

} // namespace
