#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the runtime folder of this process at a fresh temporary folder for one test, so
// tests neither meet a running program's locks and sockets nor each other's.
class RuntimeTestEnvironment
{
public:
    RuntimeTestEnvironment()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
        , m_hadValue(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    }
    ~RuntimeTestEnvironment()
    {
        if (m_hadValue)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Base() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_hadValue;
};
