// Counts how often one start and exit of the study program opens and rewrites its two
// settings files: the registry file "ZEL7.ini" and the learner's option file. The counts
// are taken from outside the program, by the kernel's file notifications on the two
// files' folders: an open of the file by its name is an open; a rewrite is the checked
// writer's rename of its temporary file onto the name, or a write straight into it.
//
// Zel7 runs on the sample set of the installed database, under a virtual X server of its
// own, and is ended as a learner ends it: Escape on its main window, which saves the
// settings. The first start makes the learner's option file; the next one is the start
// a learner makes every day.

#include "BenchAccount.h"
#include "BenchTiming.h"
#include "platform/TraceLines.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 120000;
constexpr int kPollMs = 50;
const QString kSampleSetPath = QStringLiteral("中学生向け問題/中学校 学校・教室などの単語");
// The installed database, beside the programs' folder.
const QString kTemplateDatabase = QStringLiteral("/../share/zel7/data/database.zeldb7$");
const QString kRegistryName = QStringLiteral("ZEL7.ini");
const QByteArray kMainWindowShown = TraceLines::kMainWindowShown;
const QString kMainWindowTitle = QStringLiteral("^Zelvo Ver");

struct FileCounts
{
    int opens = 0;
    int rewrites = 0;
};

// The notifications of a few folders, counted by file name. Only the names matter: the
// folders hold nothing else the program opens by the same name.
class FolderWatch
{
public:
    FolderWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ < 0)
            throw QStringLiteral("no file notifications: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FolderWatch() { close(fd_); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    void Add(const QString &folder)
    {
        // The closes after reading are watched though not counted: the kernel folds an event
        // into the one before it when they are alike, so two opens in a row would count once.
        constexpr uint32_t kEvents = IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MOVED_TO;
        if (inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kEvents) < 0)
            throw QStringLiteral("cannot watch %1").arg(folder);
    }

    // Counts what the kernel has queued so far; the queue is drained often, so that it
    // never overflows and drops events.
    void Drain()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t size = read(fd_, buffer, sizeof buffer);
            if (size <= 0)
                return;
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->mask & IN_Q_OVERFLOW)
                    throw QStringLiteral("file notifications were lost");
                if (event->len == 0 || (event->mask & IN_ISDIR))
                    continue;
                FileCounts &counts = counts_[QFile::decodeName(event->name)];
                if (event->mask & IN_OPEN)
                    ++counts.opens;
                if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                    ++counts.rewrites;
            }
        }
    }

    FileCounts Of(const QString &name) const
    {
        const auto found = counts_.find(name);
        return found == counts_.end() ? FileCounts() : found->second;
    }

    void Clear() { counts_.clear(); }

private:
    int fd_;
    std::map<QString, FileCounts> counts_;
};

// A virtual X server on a free display, ended with this object.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x800x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        const QDeadlineTimer deadline(kTimeoutMs);
        while (!number.endsWith('\n')) {
            if (!server_.waitForReadyRead(int(deadline.remainingTime())))
                throw QStringLiteral("no virtual X server (Xvfb)");
            number += server_.readAllStandardOutput();
        }
        name_ = u':' + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    const QString &Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

QByteArray Xdotool(const QString &display, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kTimeoutMs))
        throw QStringLiteral("xdotool did not answer");
    return tool.readAllStandardOutput().trimmed();
}

// Runs the study program until its main window shows, presses Escape there and waits for
// the program to end, counting all the while.
void StartAndExit(const BenchAccount &account, const QString &program, const VirtualDisplay &display,
                  FolderWatch &watch)
{
    QProcessEnvironment environment = account.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.Name());
    QProcess zel;
    zel.setProcessEnvironment(environment);
    zel.setStandardErrorFile(QProcess::nullDevice());
    zel.start(program, {});
    if (!zel.waitForStarted())
        throw QStringLiteral("cannot start %1").arg(program);
    QByteArray output;
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!output.contains(kMainWindowShown)) {
        watch.Drain();
        if (deadline.hasExpired() || zel.state() == QProcess::NotRunning)
            throw QStringLiteral("Zel7 showed no main window: %1").arg(QString::fromUtf8(output.right(2000)));
        zel.waitForReadyRead(kPollMs);
        output += zel.readAllStandardOutput();
    }
    // The window takes the key once it has the focus and the program has seen that; until
    // the program ends, Escape is pressed again on its main window.
    const QString pid = QString::number(zel.processId());
    constexpr int kKeyRepeatMs = 1000;
    while (zel.state() != QProcess::NotRunning) {
        watch.Drain();
        output += zel.readAllStandardOutput();
        if (deadline.hasExpired())
            throw QStringLiteral("Zel7 did not end after Escape on its main window: %1")
                .arg(QString::fromUtf8(output.right(2000)));
        const QByteArray window = Xdotool(display.Name(), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                           QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                                                           kMainWindowTitle})
                                      .split('\n')
                                      .value(0);
        if (window.isEmpty()) {
            zel.waitForFinished(kPollMs);
            continue;
        }
        Xdotool(display.Name(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)});
        Xdotool(display.Name(), {QStringLiteral("key"), QStringLiteral("Escape")});
        zel.waitForFinished(kKeyRepeatMs);
    }
    watch.Drain();
    if (zel.exitStatus() != QProcess::NormalExit || zel.exitCode() != 0)
        throw QStringLiteral("Zel7 ended with an error");
}

// The learner's option file: the one ini file of the options folder.
QString OptionFileName(const QString &optionsFolder)
{
    const QStringList names = QDir(optionsFolder).entryList({QStringLiteral("*.ini")}, QDir::Files);
    if (names.size() != 1)
        throw QStringLiteral("expected one option file in %1, found %2").arg(optionsFolder, names.join(u' '));
    return names.front();
}

// Each file read at most a few times and written once per save, where an earlier build opened
// ZEL7.ini some 1,500 times and rewrote it some 200: in one start and exit at most ten opens,
// and three rewrites (a first start makes the file, stores the new learner, saves at exit).
constexpr int kMostOpens = 10;
constexpr int kMostRewrites = 3;

void Report(const QString &what, const FileCounts &counts)
{
    ReportFigure(what, QStringLiteral("%1 opens  %2 rewrites").arg(counts.opens, 5).arg(counts.rewrites, 3),
                 QStringLiteral("<= %1 opens, <= %2 rewrites").arg(kMostOpens).arg(kMostRewrites),
                 counts.opens <= kMostOpens && counts.rewrites <= kMostRewrites);
}

} // namespace

int main(int argc, char **argv)
{
    StartFigureOutput();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zel_bench_settings_files <folder of Zel7>\n");
        return 2;
    }
    const QString bin = QString::fromLocal8Bit(argv[1]);
    try {
        const VirtualDisplay display;
        const BenchAccount account(bin + kTemplateDatabase, kSampleSetPath);
        const QString optionsFolder = account.OptionsFolder();
        AddBenchLearner(account.Database());

        FolderWatch watch;
        watch.Add(account.ConfigFolder());
        watch.Add(optionsFolder);
        StartAndExit(account, bin + QStringLiteral("/Zel7"), display, watch);
        const QString optionFile = OptionFileName(optionsFolder);
        const FileCounts firstRegistry = watch.Of(kRegistryName);
        const FileCounts firstOptions = watch.Of(optionFile);
        watch.Clear();
        StartAndExit(account, bin + QStringLiteral("/Zel7"), display, watch);

        // Counted from outside, in one start and exit of Zel7 on the sample set.
        Report(QStringLiteral("settings: ZEL7.ini, first start"), firstRegistry);
        Report(QStringLiteral("settings: option file, first start (made)"), firstOptions);
        Report(QStringLiteral("settings: ZEL7.ini, a later start"), watch.Of(kRegistryName));
        Report(QStringLiteral("settings: option file, a later start"), watch.Of(optionFile));
        return 0;
    } catch (const QString &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(e));
    }
    return 1;
}
