#include "platform/InputMethodSwitch.h"
#include "tests/support/FakeInputMethods.h"
#include "tests/support/PrintQString.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>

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
        return QTest::qWaitFor([&] { return finished.count() >= expected; }, 10000) && finished.count() == expected;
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
// coming back to the learner's own engines once it has seen them in use.
TEST_F(InputMethodSwitchTest, IBusSwitchesBetweenTheLearnersJapaneseAndKeyboardEngines)
{
    FakeIBus ibus(bus.Address(), kEngines, QStringLiteral("xkb:us::eng"));
    ASSERT_TRUE(ibus.Registered());
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());

    ASSERT_TRUE(Apply({1}));
    EXPECT_EQ(ibus.calls, QStringList({"GlobalEngine", "ListEngines", "SetGlobalEngine mozc-jp"})); // highest rank
    ASSERT_TRUE(Apply({2}));
    ASSERT_TRUE(Apply({1}));
    ibus.globalEngine = QStringLiteral("anthy"); // the learner's own choice
    for (int setting : {1, 2, 1})
        ASSERT_TRUE(Apply({setting}));
    EXPECT_EQ(ibus.Switches(), QStringList({"mozc-jp", "xkb:us::eng", "mozc-jp", "xkb:us::eng", "anthy"}));
    EXPECT_EQ(ibus.calls.count(QStringLiteral("ListEngines")), 1);
    EXPECT_EQ(Reached(), QList<bool>({true, true, true, true, true, true}));
}

// IBus with nothing of the asked kind is left as it is; with no engine in use, off still
// finds a keyboard engine.
TEST_F(InputMethodSwitchTest, IBusWithoutAnEngineOfTheAskedKindStaysAsItIs)
{
    struct Case
    {
        QList<FakeIBusEngine> engines;
        QString inUse;
        int setting;
        QStringList switches;
        bool reached;
    };
    const FakeIBusEngine us{QStringLiteral("xkb:us::eng"), QStringLiteral("en"), 0};
    const FakeIBusEngine anthy{QStringLiteral("anthy"), QStringLiteral("ja"), 0};
    const Case cases[] = {
        {{us}, us.name, 1, {}, false},
        {{anthy}, anthy.name, 2, {}, false},
        {{us, anthy}, QString(), 2, {us.name}, true},
        {{us, anthy}, QString(), 1, {anthy.name}, true},
    };
    ScopedEnvironment ibusHere("IBUS_ADDRESS", bus.Address());
    for (const Case &c : cases) {
        InputMethodSwitch fresh;
        QSignalSpy done(&fresh, &InputMethodSwitch::Finished);
        FakeIBus ibus(bus.Address(), c.engines, c.inUse);
        ASSERT_TRUE(ibus.Registered());
        fresh.ApplyFocusSetting(c.setting);
        ASSERT_TRUE(done.wait(10000));
        EXPECT_EQ(ibus.Switches(), c.switches) << c.setting << " " << c.inUse.toStdString();
        EXPECT_EQ(done.at(0).at(0).toBool(), c.reached) << c.setting << " " << c.inUse.toStdString();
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
    EXPECT_EQ(ibus.calls, QStringList({"GlobalEngine", "ListEngines"}));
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

} // namespace
