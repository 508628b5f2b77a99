#include "platform/Trace.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

bool EnabledAtStart()
{
    const char *setting = std::getenv("ZEL_TRACE");
    return !(setting && std::strcmp(setting, "0") == 0);
}

std::atomic<bool> &Enabled()
{
    static std::atomic<bool> enabled{EnabledAtStart()};
    return enabled;
}

// One lock for both streams: a terminal or a log often takes both, and a line on one must
// not split a line on the other.
std::mutex &WriteLock()
{
    static std::mutex lock;
    return lock;
}

// The stream's own buffer is emptied first, so that what the program printed through it
// before (a tool's report) stays before; then the text goes to the file in one piece, which
// a pipe keeps whole against other writers up to its atomic size.
void WriteWhole(FILE *stream, const char *data, size_t size)
{
    if (size == 0)
        return;
    const std::lock_guard<std::mutex> hold(WriteLock());
    std::fflush(stream);
    const int file = fileno(stream);
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return; // a closed stream loses the trace, not the program
        }
        data += written;
        size -= size_t(written);
    }
}

QByteArray Formatted(const char *format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return QByteArray();
    QByteArray text(length, Qt::Uninitialized);
    std::vsnprintf(text.data(), size_t(length) + 1, format, args);
    return text;
}

void WriteOut(const QByteArray &text)
{
    WriteWhole(stdout, text.constData(), size_t(text.size()));
}

void WriteError(const QByteArray &text)
{
    WriteWhole(stderr, text.constData(), size_t(text.size()));
}

} // namespace

void Trace(const QString &text)
{
    if (TraceEnabled())
        WriteOut(text.toUtf8());
}

void Trace(const char *text)
{
    if (TraceEnabled())
        WriteWhole(stdout, text, std::strlen(text));
}

void Trace(const QByteArray &bytes)
{
    if (TraceEnabled())
        WriteOut(bytes);
}

void TracePrintf(const char *format, ...)
{
    if (!TraceEnabled())
        return;
    va_list args;
    va_start(args, format);
    const QByteArray text = Formatted(format, args);
    va_end(args);
    WriteOut(text);
}

void TraceError(const QString &text)
{
    WriteError(text.toUtf8());
}

void TraceError(const char *text)
{
    WriteWhole(stderr, text, std::strlen(text));
}

void TraceErrorPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray text = Formatted(format, args);
    va_end(args);
    WriteError(text);
}

bool TraceEnabled()
{
    return Enabled().load(std::memory_order_relaxed);
}

void SetTraceEnabled(bool on)
{
    Enabled().store(on, std::memory_order_relaxed);
}
