#pragma once

#include "tests/support/HangBreaker.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SilentSocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <chrono>
#include <memory>

// An input-method framework that has hung, as the window's thread may meet it: IBus at a
// socket that takes the connection and never answers, a session bus (fcitx5's) that does
// the same, or a FIFO where IBus's address file should be. The frameworks not hung are
// pointed at busAddress, or at nothing.
class HungInputFramework
{
public:
    enum class Kind { IBus, SessionBus, AddressFile };

    HungInputFramework(Kind kind, const QString &busAddress, const QString &addressFile)
        : session_("DBUS_SESSION_BUS_ADDRESS", kind == Kind::SessionBus ? silent_.Address() : busAddress),
          ibus_("IBUS_ADDRESS", kind == Kind::IBus ? silent_.Address() : QString()),
          fifo_(kind == Kind::AddressFile ? addressFile : QString())
    {
        ready_ = silent_.Listening()
            && (fifo_.isEmpty()
                || (QDir().mkpath(QFileInfo(fifo_).path())
                    && ::mkfifo(QFile::encodeName(fifo_).constData(), 0600) == 0));
    }
    ~HungInputFramework()
    {
        if (!fifo_.isEmpty())
            QFile::remove(fifo_);
    }
    HungInputFramework(const HungInputFramework &) = delete;
    HungInputFramework &operator=(const HungInputFramework &) = delete;

    bool Ready() const { return ready_; }

    // Frees a thread the framework holds after ten seconds, so that a measure ends on the
    // hold it saw instead of hanging with it.
    std::unique_ptr<HangBreaker> Breaker()
    {
        return std::make_unique<HangBreaker>(std::chrono::seconds(10), [this] {
            silent_.Release();
            if (!fifo_.isEmpty())
                HangBreaker::OpenFifoForWriting(fifo_);
        });
    }

private:
    SilentSocket silent_;
    ScopedEnvironment session_;
    ScopedEnvironment ibus_;
    QString fifo_;
    bool ready_ = false;
};
