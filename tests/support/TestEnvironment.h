#pragma once

#include <QByteArray>
#include <QtGlobal>

// What every test may rely on, unless the caller set it otherwise: no sound device, no
// display, and where the fixtures, the installation tree and the programs are.
inline void SetTestEnvironment()
{
    auto setDefault = [](const char *name, const char *value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, QByteArray(value));
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("SDL_AUDIODRIVER", "dummy");
    setDefault("ZEL_TEST_FIXTURES", ZEL_TEST_FIXTURES_DEFAULT);
    setDefault("ZEL_SHARE_DIR", ZEL_SHARE_DIR_DEFAULT);
    setDefault("ZEL_BIN_DIR", ZEL_BIN_DIR_DEFAULT);
}
