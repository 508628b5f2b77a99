/*
 * Tests the trace writers. Each writer's text must reach stdout or stderr at once and after
 * whatever the stream already held, and lines from many threads must come out whole. The switch
 * silences only debug traces, and ZEL_TRACE read at the first trace sets that switch.
 * RedirectedStream points a stream's descriptor at a temporary file and reads that file back, and
 * TraceSwitchGuard restores the switch after a test.
 */
#include "platform/Trace.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The stream's file goes to a temporary file while the object lives. What reached the file is
// read through a file of its own, past the stream's buffer: a trace that is only buffered is
// not there yet.
class RedirectedStream
{
public:
    // Flushes first so output from before the redirection stays on the real stream. It then keeps
    // a duplicate of the descriptor for the restore and points the descriptor at the temporary
    // file with dup2.
    explicit RedirectedStream(FILE *stream) : stream_(stream), fd_(fileno(stream))
    {
        std::fflush(stream_);
        file_.open();
        saved_ = dup(fd_);
        dup2(file_.handle(), fd_);
    }

    // The flush must come before dup2, or text still buffered would land on the restored stream
    // instead of the file.
    ~RedirectedStream()
    {
        std::fflush(stream_);
        dup2(saved_, fd_);
        close(saved_);
    }

    // Opens the file again by name, so the result holds only what was flushed to the descriptor,
    // not what sits in the stream's buffer.
    QByteArray Written() const
    {
        QFile file(file_.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    FILE *stream_;
    int fd_;
    // Stays -1 until the constructor saves the duplicate.
    int saved_ = -1;
    QTemporaryFile file_;
};

// Restores the switch a test turned.
struct TraceSwitchGuard
{
    // Captured when the guard is made, before the test changes the switch.
    bool was = TraceEnabled();
    ~TraceSwitchGuard() { SetTraceEnabled(was); }
};

TEST(Trace, EveryWriterPutsItsTextInTheFileAtOnceAfterWhatTheStreamHeld)
{
    struct Case
    {
        const char *name;
        FILE *stream;
        std::function<void()> write;
        QByteArray expected;
    };
    // Wide text is expected as UTF-8 bytes, and "%X" of 255 as "FF". The error writers go to
    // stderr, the rest to stdout.
    const std::vector<Case> cases = {
        {"text", stdout, [] { Trace("set char-format\n"); }, "set char-format\n"},
        {"wide text", stdout, [] { Trace(QStringLiteral("ユーザ %1 用\n").arg(2)); }, "ユーザ 2 用\n"},
        {"bytes", stdout, [] { Trace(QByteArray("a\tb\t\n")); }, "a\tb\t\n"},
        {"printf", stdout, [] { TracePrintf("%s%d, %X\n", "[OnSize] ", 7, 255u); }, "[OnSize] 7, FF\n"},
        {"no line end", stdout, [] { Trace(QStringLiteral("コピーしました。")); }, "コピーしました。"},
        {"error", stderr, [] { TraceError(QStringLiteral("sql : x\n")); }, "sql : x\n"},
        {"error printf", stderr, [] { TraceErrorPrintf("%s : %s\n", "SqliteException", "busy"); },
         "SqliteException : busy\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RedirectedStream redirected(c.stream);
        // A program's own output written through the stream before, still in its buffer.
        std::fputs("before\n", c.stream);
        c.write();
        // Written does not flush, so "before\n" and the trace text show up only if the writer
        // flushed the stream's buffer ahead of its own text and then wrote that text through.
        EXPECT_EQ(redirected.Written(), "before\n" + c.expected);
    }
}

TEST(Trace, LinesFromManyThreadsStayWhole)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 150;
    // Long lines too: longer than the stream's buffer and than what a pipe writes in one piece.
    const auto line = [](int thread, int i) -> QByteArray {
        return QByteArray("thread ") + QByteArray::number(thread) + " line " + QByteArray::number(i) + ' '
            + QByteArray((i % 7) * 1500, char('a' + thread)) + '\n';
    };
    QByteArray written;
    {
        RedirectedStream redirected(stdout);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t, &line] {
                for (int i = 0; i < kLines; ++i) {
                    const QByteArray text = line(t, i);
                    // The three writers take turns by i % 3, so every kind of writer is mixed with
                    // the others.
                    if (i % 3 == 0)
                        Trace(text.constData());
                    else if (i % 3 == 1)
                        Trace(QString::fromLatin1(text));
                    else
                        TracePrintf("%s", text.constData());
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        // Read while the redirection still lives and before its flush, so only what the traces
        // flushed themselves counts.
        written = redirected.Written();
    }
    QList<QByteArray> got = written.split('\n');
    // The text ends with "\n", so split leaves an empty last piece; finding it proves the last
    // line was ended.
    ASSERT_EQ(got.takeLast(), QByteArray());
    QList<QByteArray> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            expected << line(t, i).chopped(1);
    // Thread order is free, so both lists are sorted. Equality then shows that all 1200 lines came
    // out once each and unbroken.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(got == expected) << got.size() << " lines written, " << expected.size() << " expected";
}

TEST(Trace, TheSwitchSilencesDebugTracesButNotErrorLines)
{
    const TraceSwitchGuard guard;
    SetTraceEnabled(false);
    {
        RedirectedStream out(stdout);
        Trace("elapsed sec : 0.5\n");
        Trace(QStringLiteral("got.\n"));
        TracePrintf("user id : %d\n", 1);
        Trace(QByteArray("ZEL_Speak\n"));
        EXPECT_EQ(out.Written(), QByteArray());
    }
    {
        RedirectedStream err(stderr);
        TraceErrorPrintf("sql : %s\n", "SELECT");
        // Error lines are still written while the switch is off.
        EXPECT_EQ(err.Written(), "sql : SELECT\n");
    }
    SetTraceEnabled(true);
    RedirectedStream out(stdout);
    Trace("got.\n");
    EXPECT_EQ(out.Written(), "got.\n");
}

// The environment is read once, when the program first traces: each case runs in a program
// of its own, started afresh.
TEST(TraceDeathTest, ZelTraceZeroAtStartTurnsDebugTracesOff)
{
    // The threadsafe style runs the child by starting the test program again, so its first trace
    // reads the variable anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char *value; // nullptr: not set
        bool enabled;
    };
    // Only "0" turns tracing off; "1", an empty value and no variable leave it on.
    for (const Case c : {Case{"0", false}, Case{"1", true}, Case{"", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const QByteArray saved = qgetenv("ZEL_TRACE");
        const bool wasSet = qEnvironmentVariableIsSet("ZEL_TRACE");
        if (c.value)
            qputenv("ZEL_TRACE", c.value);
        else
            qunsetenv("ZEL_TRACE");
        // The child's exit code carries the switch: 1 when on, 0 when off.
        EXPECT_EXIT(std::exit(TraceEnabled() ? 1 : 0), testing::ExitedWithCode(c.enabled ? 1 : 0), "");
        // Puts ZEL_TRACE back as it was, so later tests see the same environment.
        if (wasSet)
            qputenv("ZEL_TRACE", saved);
        else
            qunsetenv("ZEL_TRACE");
    }
}

} // namespace
