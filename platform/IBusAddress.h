#pragma once

#include <QByteArray>
#include <QString>

// Where the IBus daemon listens. It runs a bus of its own, not the session bus: its address
// is in $IBUS_ADDRESS when the desktop set that, else in the file the daemon writes at its
// start, $XDG_CONFIG_HOME/ibus/bus/<machine id>-<host>-<display number> (host "unix" for a
// display of this machine), on a line "IBUS_ADDRESS=<address>". The file is read on the
// window's thread when a field gets the focus, so nothing but a small regular file is read.
class IBusAddress
{
public:
    // The address for this program's display; empty when IBus is not to be found.
    static QString Find();

    // The daemon's address file for a machine id and an X display name such as ":0",
    // ":1.0" or "host:10.0"; empty when the display name has no display number.
    static QString AddressFilePath(const QString &configFolder, const QString &machineId, const QString &display);

    // The address the file's text names; empty when no line names one.
    static QString FromFileText(const QByteArray &text);

    // This machine's id as the bus library keeps it; empty when it has none.
    static QString MachineId();

private:
    static QString ConfigFolder();
};
