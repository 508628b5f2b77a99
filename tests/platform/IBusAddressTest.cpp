/*
 * Checks how the IBus daemon's address is found. AddressFilePath names the daemon's file from a
 * config folder, a machine id and the display. FromFileText takes the value of the IBUS_ADDRESS
 * line from that file's text. Find prefers $IBUS_ADDRESS, else reads the file for the current
 * display. The last test sets XDG_CONFIG_HOME, DISPLAY and IBUS_ADDRESS through ScopedEnvironment,
 * which points Find at a temporary folder.
 */
#include "platform/IBusAddress.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The daemon's file is named by machine, host and display number; the screen does not count.
TEST(IBusAddress, NamesTheDaemonsFileByMachineHostAndDisplay)
{
    struct Case
    {
        const char *display;
        const char *file;
    };
    // For ":1.0" the empty host is written as unix and the screen after the dot is dropped, giving
    // id-unix-1. An empty display, one with no number, or one with no colon gives an empty path.
    const Case cases[] = {
        {":0", "/c/ibus/bus/id-unix-0"},
        {":1.0", "/c/ibus/bus/id-unix-1"},
        {"remote:10.2", "/c/ibus/bus/id-remote-10"},
        {"", ""},
        {":", ""},
        {"wayland-0", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IBusAddress::AddressFilePath(QStringLiteral("/c"), QStringLiteral("id"), QString::fromLatin1(c.display)),
                  QString::fromLatin1(c.file))
            << c.display;
    // Without a machine id there is no path either.
    EXPECT_EQ(IBusAddress::AddressFilePath(QStringLiteral("/c"), QString(), QStringLiteral(":0")), QString());
}

TEST(IBusAddress, ReadsTheAddressLineOfTheDaemonsFile)
{
    EXPECT_EQ(IBusAddress::FromFileText("# This file is created by ibus-daemon, please do not modify it.\n"
                                        "# This file allows processes on the machine to find the\n"
                                        "IBUS_ADDRESS=unix:path=/tmp/ibus-socket,guid=1234\n"
                                        "IBUS_DAEMON_PID=321\n"),
              QStringLiteral("unix:path=/tmp/ibus-socket,guid=1234"));
    // Text with no IBUS_ADDRESS line, or no text at all, gives an empty address.
    EXPECT_EQ(IBusAddress::FromFileText("IBUS_DAEMON_PID=321\n"), QString());
    EXPECT_EQ(IBusAddress::FromFileText(""), QString());
}

// $IBUS_ADDRESS comes first; without it, the file of this machine's display is read.
TEST(IBusAddress, FindsTheAddressInTheEnvironmentElseInTheFileOfThisDisplay)
{
    QString machineId;
    // The machine id comes from the first of these files that opens. The test is skipped when
    // neither opens, because the file name needs the id.
    for (const char *path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (machineId.isEmpty() && file.open(QIODevice::ReadOnly))
            machineId = QString::fromLatin1(file.readAll().trimmed());
    }
    if (machineId.isEmpty())
        GTEST_SKIP() << "this machine has no machine id";
    QTemporaryDir config;
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path());
    ScopedEnvironment display("DISPLAY", QStringLiteral(":7.0"));
    ScopedEnvironment announced("IBUS_ADDRESS", QString());
    // IBUS_ADDRESS is empty and no file exists yet, so Find has nothing to return.
    EXPECT_EQ(IBusAddress::Find(), QString());

    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("ibus/bus")));
    // DISPLAY ":7.0" maps to "<id>-unix-7" under ibus/bus in the config folder.
    QFile file(config.filePath(QStringLiteral("ibus/bus/%1-unix-7").arg(machineId)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("IBUS_ADDRESS=unix:abstract=/tmp/dbus-x\nIBUS_DAEMON_PID=5\n");
    file.close();
    EXPECT_EQ(IBusAddress::Find(), QStringLiteral("unix:abstract=/tmp/dbus-x"));

    // Once the variable is set it wins over the file written above.
    ScopedEnvironment set("IBUS_ADDRESS", QStringLiteral("unix:path=/run/ibus"));
    EXPECT_EQ(IBusAddress::Find(), QStringLiteral("unix:path=/run/ibus"));
}

} // namespace
