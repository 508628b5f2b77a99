#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// What every test may rely on, unless the caller set it otherwise: no sound device, no
// display, no input-method framework, and where the fixtures, the installation tree and
// the programs are.
inline void SetTestEnvironment()
{
    auto setDefault = [](const char *name, const char *value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, QByteArray(value));
    };
    setDefault("SDL_AUDIODRIVER", "dummy");
    setDefault("ZEL_TEST_FIXTURES", ZEL_TEST_FIXTURES_DEFAULT);
    // Windows open on the offscreen platform's own screen; beside it stand the screens the
    // windows must fit (TestScreens.h).
    const QByteArray screens = qgetenv("ZEL_TEST_FIXTURES") + QByteArray("/screens/test-screens.json");
    // A plain "offscreen" (as the sanitized run sets it) gets the screens too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens);
    setDefault("ZEL_SHARE_DIR", ZEL_SHARE_DIR_DEFAULT);
    setDefault("ZEL_BIN_DIR", ZEL_BIN_DIR_DEFAULT);

    // Fields that get the focus switch the desktop's input method over D-Bus. A test run on a
    // developer's desktop must not switch the developer's own: every bus the switch could find
    // points nowhere, and a test that wants one starts its own and names it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zel7-test-session-bus");
    qputenv("IBUS_ADDRESS", "unix:path=/nonexistent/zel7-test-ibus");

    // The single-instance locks and the agent's socket live in the runtime folder. ctest runs
    // test processes side by side, and one test holding the editor's lock must not make
    // another one's run refuse and wait on a message box: each process gets its own folder.
    static QTemporaryDir runtime;
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}
