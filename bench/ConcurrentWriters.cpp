// Three programs writing one database at once, each as its own process: the study program
// ending runs (the run's records, a question for the trash box and the addition of the
// run's questions to the smart-learning list) through its run-save worker, the editor
// saving its open set through its save worker, and the editor importing an exchange file
// large enough to hold the write lock for a long time. Each writer works in a loop for the
// given time while a timer on its UI thread measures the longest stall of that thread.
// Afterwards the harness waits for the runs still pending to land and checks the database
// against the counts: every run stored once, every trash mark and addition made, every
// import whole, the editor's last save stored. Run by hand (it is no timed test):
//
//   zel_bench_concurrent_writers [--same-set] <fixture database> [seconds]
//                                [copies of the set per import] [pause between imports in ms]
//
// With --same-set the editor saves the very set the study program studies, as a maker who
// keeps the set open while a learner studies it: every question the runs move to the trash
// box must stay out of the set.
//
// The second form kills the study program with SIGKILL while a run of it is pending, round
// after round, at random moments before and while the run lands, starts it again, and
// checks that every run is stored exactly once:
//
//   zel_bench_concurrent_writers --kill <fixture database> [rounds]
//
// The third form kills it at each step of a run's landing in turn (its file written, its
// records committed, its points saved in the point statistics file, its file removed): the
// study program stops at the step's trace line until it is killed. After each next start
// every run's records and points must be stored exactly once:
//
//   zel_bench_concurrent_writers --kill-steps <fixture database> [rounds per step]
//
// The fixture is one made by zel_bench_fixture; the writers work on a copy of it. Each
// copy of the set in the import file adds the fixture's set once more to every import.

#include "BenchRunSave.h"
#include "db/PointInfoFile.h"
#include "db/LockPatience.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"
#include "editor/document/CZelEditorDoc.h"
#include "editor/document/EditorDocPort.h"
#include "editor/elements/ElementOperations.h"
#include "editor/exchange/CDbXmlWriter.h"
#include "editor/exchange/ElementImporter.h"
#include "platform/RandomSource.h"
#include "platform/TraceLines.h"
#include "study/PendingRunFolder.h"
#include "tests/support/MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <deque>
#include <map>

using namespace sqliteplus;

namespace {

const QString kSetPath = QStringLiteral("ベンチマーク/十万問");
const QString kImportFolderPath = QStringLiteral("ベンチマーク");
constexpr int kUid = 1;
constexpr int kMode = 0;
constexpr int kRunQuestions = 20;
// The study writer's own set, taken from the fixture's set (the editor saves the fixture's
// set, or with --same-set this one).
constexpr int kStudySetSize = 20000;
// A learner ends a run now and then, not a thousand a second.
constexpr int kRunEveryMsec = 500;
// How long the harness waits, after the writers' time, for the runs still pending.
constexpr int kLandingLimitMsec = 15 * 60 * 1000;

// The longest time the UI thread went without serving its events: a timer asks every
// 10 ms, and a late tick tells how long the thread was held.
class StallMeter
{
public:
    StallMeter()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = qMax(longest_, since_.restart() - kTickMsec);
        });
        since_.start();
        timer_.start(kTickMsec);
    }
    qint64 LongestMsec() const { return longest_; }

private:
    static constexpr int kTickMsec = 10;
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// What one writer did, printed as "counts: <fields>" for the harness to read.
struct Tally
{
    int tried = 0;
    int landed = 0;
    // Study runs reported pending, editor saves given up and saved again.
    int deferred = 0;
    qint64 longestWaitMsec = 0;
    qint64 stallMsec = 0;
    QString extra;
    QStringList refusals;

    void Print(const char *role) const
    {
        std::printf("counts: %s %d %d %d %lld %lld %s\n", role, tried, landed, deferred, longestWaitMsec, stallMsec,
                    qPrintable(extra));
        for (const QString &why : refusals)
            std::fprintf(stderr, "%s refused: %s\n", role, qPrintable(why));
    }
    void Refused(const QString &why)
    {
        if (refusals.size() < 5)
            refusals << why;
    }
};

// Serves the UI thread's events for a while, as a window does between a learner's actions.
void ServeEvents(int msec)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(msec - clock.elapsed()));
}

std::vector<int> SetQuestions(const StatementPtr &h, int sid)
{
    std::vector<int> qids;
    zdb3::GetSectionQuestionIds(h, qids, sid);
    return qids;
}

int Count(const StatementPtr &h, const QString &sql)
{
    return GetSqlIntNoThrowOf(h, sql);
}

// ---- The study program ----

// Run n: kRunQuestions questions of the study set from place n × kRunQuestions on, the
// first of them marked for the trash box, the run added to the smart-learning list.
FinishedRun StudyRun(const QString &database, int sid, const std::vector<int> &qids, int n)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    zdb3::DailyLog log(nullptr, 0, 0);
    log.StartTime = now - 60;
    log.EndTime = now;
    for (int i = 0; i < kRunQuestions; ++i) {
        zdb3::DailyQuestionLog &counts = log.questions[qids[(size_t(n) * kRunQuestions + i) % qids.size()]];
        counts.nc1 = i % 3 != 0;
        counts.ni1 = i % 3 == 0;
        counts.ReplySec = 2.5;
        counts.LastStudyTime = now;
    }
    FinishedRun run = BenchRun(database, {sid, kUid, kMode}, log, 100, 200, now);
    run.trashQids = {qids[size_t(n) * kRunQuestions % qids.size()]};
    run.addToSmartList = true;
    return run;
}

RunSaveWorker::Setup WorkerSetup(const QString &folder, KeptMessage &message, PointInfoFile &points, int patienceMsec)
{
    return {folder + QStringLiteral("/pendingruns"), message, points, folder + QStringLiteral("/irank.dat"),
            RandomSource::Default(), patienceMsec};
}

// Runs one after another, as the study window hands them over and waits for them (up to
// the patience) before it closes; the runs reported pending land in the background, and
// the writer waits for them at the end, as the program would at its next start.
Tally StudyRuns(const QString &database, int sid, int seconds, const QString &folder)
{
    Connection connection;
    connection.Open(database);
    const std::vector<int> qids = SetQuestions(NewStatement(connection), sid);
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    KeptMessage message;
    RunSaveWorker worker(WorkerSetup(folder, message, points, kWritePatienceMsec));
    QElapsedTimer clock;
    clock.start();
    // The runs reported pending land in the order they were handed over.
    std::deque<qint64> pendingSince;
    int landedLater = 0;
    qint64 longestToLand = 0;
    QObject::connect(&worker, &RunSaveWorker::PendingRunLanded, [&] {
        ++landedLater;
        if (!pendingSince.empty()) {
            longestToLand = qMax(longestToLand, clock.elapsed() - pendingSince.front());
            pendingSince.pop_front();
        }
    });
    StallMeter stall;
    Tally tally;
    while (clock.elapsed() < seconds * 1000LL) {
        QElapsedTimer one;
        one.start();
        const qint64 handedOver = clock.elapsed();
        message.Clear();
        const RunSaveWorker::Landing landing = SaveAndWait(worker, StudyRun(database, sid, qids, tally.tried++));
        tally.longestWaitMsec = qMax(tally.longestWaitMsec, one.elapsed());
        if (landing == RunSaveWorker::Landing::Saved) {
            ++tally.landed;
            longestToLand = qMax(longestToLand, one.elapsed());
        } else if (landing == RunSaveWorker::Landing::Pending) {
            ++tally.deferred;
            pendingSince.push_back(handedOver);
        } else {
            tally.Refused(message.Text());
        }
        ServeEvents(kRunEveryMsec);
    }
    QElapsedTimer landing;
    landing.start();
    while (worker.HasRunsToLand() && landing.elapsed() < kLandingLimitMsec)
        ServeEvents(100);
    tally.landed += landedLater;
    tally.stallMsec = stall.LongestMsec();
    tally.extra = QString::number(longestToLand);
    return tally;
}

// ---- The editor ----

class QuietPort : public EditorDocPort
{
public:
    void ShowMessage(const QString &text, const QString &) override { last = text; }
    QString StatusText() const override { return {}; }
    void SetStatusText(const QString &) override {}
    void AddToRecentList(int) override {}
    SaveAnswer AskSave(const QString &) override { return SaveAnswer::Yes; }
    QString last;
};

// Edits one answer after another and saves each; a save given up (another program held the
// lock through the whole patience) keeps its edit, and the maker saves again. The set is
// the fixture's, or the one asked for.
Tally EditorSaves(const QString &database, int seconds, int setSid)
{
    Connection connection;
    connection.Open(database);
    const int sid = setSid > 0 ? setSid : zdb3::GetSectionIdByPath(NewStatement(connection), kSetPath);
    QuietPort port;
    CZelEditorDoc doc(connection, port);
    doc.OnOpenDocument(QString::number(sid));
    doc.SetPathName(QString::number(sid), false);
    std::vector<int> qids = SetQuestions(NewStatement(connection), sid);
    qids.resize(qMin<size_t>(qids.size(), 50));
    StallMeter stall;
    Tally tally;
    int lastQid = -1;
    QString lastAnswer;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < seconds * 1000LL; ++round) {
        const int qid = qids[size_t(round) % qids.size()];
        const QString answer = QStringLiteral("edit %1").arg(round);
        doc.EditedQuestion(qid)->SetAnswerList({answer});
        doc.SetModifiedFlag();
        for (;;) {
            QElapsedTimer one;
            one.start();
            port.last.clear();
            ++tally.tried;
            const bool saved = doc.DoFileSave();
            tally.longestWaitMsec = qMax(tally.longestWaitMsec, one.elapsed());
            if (saved)
                break;
            ++tally.deferred;
            tally.Refused(port.last);
        }
        ++tally.landed;
        doc.SetModifiedFlag(false);
        lastQid = qid;
        lastAnswer = answer;
        ServeEvents(100);
    }
    tally.stallMsec = stall.LongestMsec();
    tally.extra = QStringLiteral("%1 %2").arg(lastQid).arg(lastAnswer);
    return tally;
}

// Imports the file into the root folder again and again, the events served while each runs
// as the editor's import serves them, and for the pause between two imports (the maker
// choosing the next file; none: one begins as the last ends).
Tally Imports(const QString &database, const QString &xml, int seconds, const QString &folder, int pauseMsec)
{
    StallMeter stall;
    Tally tally;
    qint64 shortest = -1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000LL) {
        // The import runs on its own thread and connection; the events are served meanwhile.
        ElementImporter importer(database, folder, kWritePatienceMsec);
        QElapsedTimer one;
        one.start();
        std::vector<int> created;
        ++tally.tried;
        if (importer.ImportFile(xml, zdb3::kRootFolderId, created))
            ++tally.landed;
        else
            tally.Refused(importer.ErrorText());
        const qint64 took = one.elapsed();
        tally.longestWaitMsec = qMax(tally.longestWaitMsec, took);
        shortest = shortest < 0 ? took : qMin(shortest, took);
        ServeEvents(pauseMsec);
    }
    tally.stallMsec = stall.LongestMsec();
    tally.extra = QString::number(shortest);
    return tally;
}

// ---- The harness ----

struct Prepared
{
    QString database;
    int studySid = -1;
    QString importFile;
    int setsPerImport = 0;
};

// The study set: a set of its own at the root, of the fixture set's first questions.
int MakeStudySet(const StatementPtr &h)
{
    const int sid = ElementOperations(h).NewSection(zdb3::kRootFolderId);
    std::vector<int> qids = SetQuestions(h, zdb3::GetSectionIdByPath(h, kSetPath));
    qids.resize(qMin<size_t>(qids.size(), kStudySetSize));
    if (sid < 0 || !BeginTransaction(h))
        return -1;
    if (!zdb3::Section(h, sid).SetQuestions(qids) || !CommitTransaction(h)) {
        RollbackTransaction(h);
        return -1;
    }
    return sid;
}

// The folder of the fixture's set written once, then its set repeated copies times inside
// the folder: one import of it makes the folder and copies sets.
bool MakeImportFile(const StatementPtr &h, const QString &path, int copies)
{
    const QString once = path + QStringLiteral(".once");
    if (!CDbXmlWriter(h).Write(zdb3::GetFolderIdByPath(h, kImportFolderPath), once))
        return false;
    QFile in(once);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = in.readAll();
    const qsizetype begin = text.indexOf("<section>");
    const qsizetype end = text.lastIndexOf("</section>");
    if (begin < 0 || end < 0)
        return false;
    const qsizetype lineStart = text.lastIndexOf('\n', begin) + 1;
    const qsizetype lineEnd = text.indexOf('\n', end) + 1;
    const QByteArray set = text.mid(lineStart, lineEnd - lineStart);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.left(lineStart)) < 0)
        return false;
    for (int i = 0; i < copies; ++i) {
        if (out.write(set) != set.size())
            return false;
    }
    QFile::remove(once);
    return out.write(text.mid(lineEnd)) >= 0;
}

std::optional<Prepared> Prepare(const QString &fixture, const QTemporaryDir &dir, int copies)
{
    Prepared prepared;
    prepared.database = dir.filePath(QStringLiteral("writers.zeldb7"));
    if (!QFile::copy(fixture, prepared.database)) {
        std::fprintf(stderr, "cannot copy the fixture\n");
        return std::nullopt;
    }
    Connection connection;
    connection.Open(prepared.database);
    StatementPtr h = NewStatement(connection);
    prepared.studySid = MakeStudySet(h);
    prepared.importFile = dir.filePath(QStringLiteral("sets.zeldb7x"));
    prepared.setsPerImport = copies;
    if (prepared.studySid < 0 || (copies > 0 && !MakeImportFile(h, prepared.importFile, copies))) {
        std::fprintf(stderr, "no set %s to study and export in the fixture\n", qPrintable(kSetPath));
        return std::nullopt;
    }
    return prepared;
}

QProcess *StartRole(QCoreApplication &app, const QStringList &arguments)
{
    auto *process = new QProcess(&app);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(app.applicationFilePath(), QStringList{QStringLiteral("--role")} + arguments);
    return process;
}

// The fields of a writer's "counts:" line: role, tried, landed, deferred, longest wait,
// longest stall, extra...
QStringList CountsOf(QProcess *process)
{
    process->waitForFinished(-1);
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    const qsizetype mark = output.lastIndexOf(QStringLiteral("counts: "));
    return mark < 0 ? QStringList() : output.mid(mark + 8).section(u'\n', 0, 0).trimmed().split(u' ');
}

int RunWriters(QCoreApplication &app, const QString &fixture, int seconds, int copies, int pauseMsec, bool sameSet)
{
    QTemporaryDir dir;
    const std::optional<Prepared> prepared = Prepare(fixture, dir, copies);
    if (!prepared)
        return 1;
    Connection connection;
    connection.Open(prepared->database);
    StatementPtr h = NewStatement(connection);
    const int setsBefore = Count(h, QStringLiteral("SELECT count(*) FROM element_info WHERE type <> 0"));
    std::printf("three writers for %d s on one database; each import adds %d sets of %d questions, %d ms after the "
                "last\n",
                seconds, copies,
                Count(h, QStringLiteral("SELECT count(*) FROM section WHERE sid = %1")
                             .arg(zdb3::GetSectionIdByPath(h, kSetPath))),
                pauseMsec);
    std::fflush(stdout);
    const QString time = QString::number(seconds);
    QList<QProcess *> writers{
        StartRole(app, {QStringLiteral("study"), prepared->database, time, dir.path(), QString::number(prepared->studySid)}),
        StartRole(app, {QStringLiteral("editor"), prepared->database, time, dir.path(),
                        sameSet ? QString::number(prepared->studySid) : QString()}),
        StartRole(app, {QStringLiteral("import"), prepared->database, time, dir.path(), prepared->importFile,
                        QString::number(pauseMsec)}),
    };
    std::map<QString, QStringList> byRole;
    for (QProcess *process : writers) {
        const QStringList fields = CountsOf(process);
        if (fields.size() < 6) {
            std::fprintf(stderr, "a writer ended without its counts\n");
            return 1;
        }
        byRole[fields[0]] = fields;
    }
    const auto counts = [&byRole](const char *role) { return byRole[QString::fromLatin1(role)]; };
    std::printf("%-7s %7s %7s %9s %16s %12s\n", "writer", "tried", "landed", "deferred", "longest wait ms", "UI stall ms");
    for (const char *role : {"study", "editor", "import"}) {
        const QStringList f = counts(role);
        std::printf("%-7s %7s %7s %9s %16s %12s\n", role, qPrintable(f[1]), qPrintable(f[2]), qPrintable(f[3]),
                    qPrintable(f[4]), qPrintable(f[5]));
    }
    std::printf("study: deferred = reported pending after the patience and landed later; the longest time from the "
                "end of a run to its landing %s ms\n",
                qPrintable(counts("study").value(6)));
    std::printf("editor: deferred = saves given up after the patience, the edits kept and saved again\n");
    std::printf("import: the longest and the shortest import %s ms and %s ms\n", qPrintable(counts("import")[4]),
                qPrintable(counts("import").value(6)));

    // The database against the counts.
    const int runsTried = counts("study")[1].toInt();
    const int runsLanded = counts("study")[2].toInt();
    const int runsStored = Count(h, QStringLiteral("SELECT count(*) FROM daily_log WHERE ext1 <> ''"));
    const int runsDistinct = Count(h, QStringLiteral("SELECT count(DISTINCT ext1) FROM daily_log WHERE ext1 <> ''"));
    const int sid = prepared->studySid;
    const int trashed = Count(h, QStringLiteral("SELECT count(*) FROM section_trash WHERE sid = %1").arg(sid));
    const int trashedStillInSet = Count(h, QStringLiteral("SELECT count(*) FROM section WHERE sid = %1 AND qid IN "
                                                          "(SELECT qid FROM section_trash WHERE sid = %1)")
                                               .arg(sid));
    const int smartListed = Count(h, QStringLiteral("SELECT count(*) FROM section WHERE sid = "
                                                    "(SELECT sl_section FROM user_property WHERE uid = %1)")
                                         .arg(kUid));
    const int smartExpected = qMin(runsTried * kRunQuestions, kStudySetSize);
    const int importsLanded = counts("import")[2].toInt();
    const int setsAdded = Count(h, QStringLiteral("SELECT count(*) FROM element_info WHERE type <> 0")) - setsBefore;
    const int setsExpected = importsLanded * copies + 1; // the smart-learning list
    const QStringList lastEdit = counts("editor").mid(6);
    QString storedAnswer;
    if (lastEdit.size() == 3)
        GetSqlStringOf(h, storedAnswer, QStringLiteral("SELECT answer FROM question WHERE qid = ?"), {lastEdit[0].toInt()});
    const QString expectedAnswer = lastEdit.mid(1).join(u' ');
    const bool editStored = !expectedAnswer.isEmpty() && storedAnswer.startsWith(expectedAnswer);
    std::printf("runs: %d tried, %d landed, %d stored, %d of them distinct\n", runsTried, runsLanded, runsStored,
                runsDistinct);
    std::printf("trash marks: %d made of %d, %d still in the set; smart-learning list: %d questions of %d\n", trashed,
                runsTried, trashedStillInSet, smartListed, smartExpected);
    std::printf("imports: %d landed, %d sets added of %d; last editor save stored: %s\n", importsLanded, setsAdded,
                setsExpected, editStored ? "yes" : "NO");
    const bool whole = runsLanded == runsTried && runsStored == runsTried && runsDistinct == runsTried
                       && trashed == runsTried && trashedStillInSet == 0 && smartListed == smartExpected
                       && importsLanded == counts("import")[1].toInt() && setsAdded == setsExpected
                       && counts("editor")[1].toInt() - counts("editor")[3].toInt() == counts("editor")[2].toInt()
                       && editStored;
    std::printf("%s\n", whole ? "everything landed, once" : "SAVES WERE LOST OR DOUBLED");
    return whole ? 0 : 1;
}

// ---- kill -9 while a run is pending ----

// The study program with a run pending: it ends a run while another program holds the
// lock, says "pending" once the run is reported so, and goes on trying until it is killed.
int PendingRun(const QString &database, const QString &folder, int sid, int n)
{
    Connection connection;
    connection.Open(database);
    const std::vector<int> qids = SetQuestions(NewStatement(connection), sid);
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    points.Load(folder + QStringLiteral("/irank.dat"));
    KeptMessage message;
    RunSaveWorker worker(WorkerSetup(folder, message, points, 200));
    if (SaveAndWait(worker, StudyRun(database, sid, qids, n)) != RunSaveWorker::Landing::Pending)
        return 1;
    std::printf("pending\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The next start of the study program: it lands what the pending folder holds, then ends.
int LandPending(const QString &folder)
{
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    points.Load(folder + QStringLiteral("/irank.dat"));
    KeptMessage message;
    RunSaveWorker worker(WorkerSetup(folder, message, points, kWritePatienceMsec));
    worker.LandPendingRuns();
    const QDir pending(folder + QStringLiteral("/pendingruns"));
    // The last step, the removal of the run's file, follows its points on the UI thread.
    while (worker.HasRunsToLand() || !pending.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty())
        ServeEvents(10);
    return message.Text().isEmpty() ? 0 : 1;
}

// ---- kill -9 at each step of a landing ----

// The steps of a landing, in their order, with what the kill leaves to the next start.
struct LandingStep
{
    const char *line;
    const char *killedAt;
};
const LandingStep kLandingSteps[] = {
    {TraceLines::kRunKept, "before the commit"},
    {TraceLines::kRunCommitted, "between the commit and the points file"},
    {TraceLines::kRunPointsSaved, "between the points file and the pending file's removal"},
    {TraceLines::kRunForgotten, "after the pending file's removal"},
};

// The study program ending one run with nobody else writing: it stops at the step's trace
// line, says so, and waits there to be killed.
int StopAtStep(const QString &database, const QString &folder, int sid, int n, int step)
{
    Connection connection;
    connection.Open(database);
    const std::vector<int> qids = SetQuestions(NewStatement(connection), sid);
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    points.Load(folder + QStringLiteral("/irank.dat"));
    KeptMessage message;
    RunSaveWorker::Setup setup = WorkerSetup(folder, message, points, kWritePatienceMsec);
    setup.stepTaken = [step](const char *line, const QString &token) {
        if (std::strcmp(line, kLandingSteps[step].line) != 0)
            return;
        std::printf("stopped at %s%s\n", line, qPrintable(token));
        std::fflush(stdout);
        for (;;)
            ::pause();
    };
    RunSaveWorker worker(std::move(setup));
    SaveAndWait(worker, StudyRun(database, sid, qids, n));
    // The removal of the run's file comes after the landing is reported.
    return QCoreApplication::exec();
}

// The points the file holds for the study program's learner; -1 when it has none.
int StoredPoints(const QString &folder)
{
    MemoryCredentialStore credentials;
    PointInfoFile points(credentials);
    if (!points.Load(folder + QStringLiteral("/irank.dat")))
        return 0;
    const int index = points.Find(QStringLiteral("bench"));
    return index < 0 ? 0 : points.At(index).PendingTotal().Points();
}

// The first line of the program's output that starts with prefix; nothing when the program
// ended or stayed silent first.
QByteArray LineStartingWith(QProcess &process, const char *prefix)
{
    QByteArray line;
    while (!line.startsWith(prefix) && (process.canReadLine() || process.waitForReadyRead(30000)))
        line = process.readLine();
    return line.startsWith(prefix) ? line : QByteArray();
}

// What both kill modes share: a copy of the fixture with its study set, its options folder,
// and a connection of its own to look at what each kill left and what the next start made
// of it.
class KillHarness
{
public:
    explicit KillHarness(const QString &fixture)
        : prepared_(Prepare(fixture, dir_, 0))
    {
        if (!prepared_)
            return;
        connection_.Open(prepared_->database);
        h_ = NewStatement(connection_);
    }

    bool Ready() const { return prepared_.has_value(); }
    const Prepared &Fixture() const { return *prepared_; }
    QString Folder() const { return dir_.path(); }
    QString PendingFolder() const { return Folder() + QStringLiteral("/pendingruns"); }
    const StatementPtr &Handle() const { return h_; }

    bool IsPending(const QString &token) const
    {
        return QFile::exists(PendingFolder() + u'/' + token + QStringLiteral(".json"));
    }
    bool NonePending() const
    {
        return QDir(PendingFolder()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
    }
    int TimesStored(const QString &token) const
    {
        return GetSqlIntNoThrowOf(h_, QStringLiteral("SELECT count(*) FROM daily_log WHERE ext1 = ?"), {token});
    }
    int StoredRuns() const
    {
        return GetSqlIntNoThrowOf(h_, QStringLiteral("SELECT count(*) FROM daily_log WHERE ext1 <> ''"));
    }

    // The study program started again, landing what the pending folder holds; its exit code.
    int LandAtNextStart(const QCoreApplication &app) const
    {
        QProcess next;
        next.start(app.applicationFilePath(), {QStringLiteral("--role"), QStringLiteral("land"), prepared_->database,
                                               QStringLiteral("0"), Folder()});
        next.waitForFinished(-1);
        return next.exitCode();
    }

private:
    QTemporaryDir dir_;
    std::optional<Prepared> prepared_;
    Connection connection_;
    StatementPtr h_;
};

int KillAtSteps(QCoreApplication &app, const QString &fixture, int roundsPerStep)
{
    const KillHarness harness(fixture);
    if (!harness.Ready())
        return 1;
    const Prepared &prepared = harness.Fixture();
    int n = 0;
    int faults = 0;
    for (int step = 0; step < int(std::size(kLandingSteps)); ++step) {
        int whole = 0;
        for (int round = 0; round < roundsPerStep; ++round, ++n) {
            QProcess study;
            study.start(app.applicationFilePath(),
                        {QStringLiteral("--role"), QStringLiteral("step"), prepared.database, QStringLiteral("0"),
                         harness.Folder(), QString::number(prepared.studySid), QString::number(n),
                         QString::number(step)});
            const QByteArray line = LineStartingWith(study, "stopped at ");
            if (line.isEmpty()) {
                std::fprintf(stderr, "step %d round %d: the study program never reached its step\n", step, round + 1);
                return 1;
            }
            const QString token = QString::fromLatin1(line.trimmed()).section(QStringLiteral(" : "), 1);
            ::kill(pid_t(study.processId()), SIGKILL);
            study.waitForFinished(-1);
            const bool pending = harness.IsPending(token);
            const int storedAtKill = harness.TimesStored(token);

            const int exitCode = harness.LandAtNextStart(app);
            const int stored = harness.TimesStored(token);
            // Every run so far adds 100 points: the file holds each once.
            const int points = StoredPoints(harness.Folder());
            const int storedRuns = harness.StoredRuns();
            const bool once =
                stored == 1 && points == 100 * storedRuns && storedRuns == n + 1 && exitCode == 0 && harness.NonePending();
            whole += once ? 1 : 0;
            faults += once ? 0 : 1;
            std::printf("killed %s (run %s, records %s): after the next start records %d time(s), points %d for "
                        "%d run(s)%s\n",
                        kLandingSteps[step].killedAt, pending ? "pending" : "not pending",
                        storedAtKill > 0 ? "stored" : "not stored", stored, points, storedRuns,
                        once ? "" : "  FAULT");
            std::fflush(stdout);
        }
        std::printf("killed %s: %d of %d runs stored exactly once, records and points\n", kLandingSteps[step].killedAt,
                    whole, roundsPerStep);
    }
    std::printf("%s\n", faults == 0 ? "every run's records and points stored exactly once"
                                     : "RUNS OR POINTS WERE LOST OR DOUBLED");
    return faults == 0 ? 0 : 1;
}

// Where a kill found the run: in the pending folder, in the database, or in both (killed
// between the commit and the removal of its file).
struct KillState
{
    bool pending = false;
    int stored = 0;
};

int KillRounds(QCoreApplication &app, const QString &fixture, int rounds)
{
    const KillHarness harness(fixture);
    if (!harness.Ready())
        return 1;
    const Prepared &prepared = harness.Fixture();
    std::map<QString, int> seen;
    int whole = 0;
    for (int round = 0; round < rounds; ++round) {
        Connection importer;
        importer.Open(prepared.database);
        StatementPtr lock = NewStatement(importer);
        if (!BeginTransaction(lock))
            return 1;
        QProcess study;
        study.start(app.applicationFilePath(), {QStringLiteral("--role"), QStringLiteral("pending"), prepared.database,
                                                QStringLiteral("0"), harness.Folder(),
                                                QString::number(prepared.studySid), QString::number(round)});
        // The program traces the steps of its landing on the same output before it says so.
        if (LineStartingWith(study, "pending").isEmpty()) {
            std::fprintf(stderr, "round %d: the run did not go pending\n", round + 1);
            return 1;
        }
        const QStringList files = QDir(harness.PendingFolder()).entryList({QStringLiteral("*.json")}, QDir::Files);
        const QString token = files.value(0).chopped(5);
        // Every other round the lock is let go first, and the kill comes while the run lands.
        const bool racing = round % 2 == 1;
        const int delayUsec = racing ? QRandomGenerator::global()->bounded(0, 40000) : 0;
        if (racing) {
            CommitTransaction(lock);
            QThread::usleep(delayUsec);
        }
        ::kill(pid_t(study.processId()), SIGKILL);
        study.waitForFinished(-1);
        if (!racing)
            CommitTransaction(lock);
        KillState state;
        state.pending = harness.IsPending(token);
        state.stored = harness.TimesStored(token);
        seen[state.pending ? (state.stored > 0 ? QStringLiteral("stored and still pending")
                                               : QStringLiteral("pending, not stored"))
                           : QStringLiteral("stored")]++;

        const int exitCode = harness.LandAtNextStart(app);
        const int stored = harness.TimesStored(token);
        const bool once = files.size() == 1 && stored == 1 && exitCode == 0 && harness.NonePending();
        whole += once ? 1 : 0;
        const QString when = racing ? QStringLiteral("%1 ms after the lock was let go").arg(delayUsec / 1000.0, 0, 'f', 1)
                                    : QStringLiteral("while the lock was held");
        std::printf("round %2d: killed %s; after the next start stored %d time(s)%s\n", round + 1, qPrintable(when),
                    stored, once ? "" : "  FAULT");
        std::fflush(stdout);
    }
    for (const auto &[state, times] : seen)
        std::printf("the kill found the run %s: %d time(s)\n", qPrintable(state), times);
    const int runs = harness.StoredRuns();
    const int distinct = GetSqlIntNoThrowOf(harness.Handle(), QStringLiteral("SELECT count(DISTINCT ext1) FROM daily_log WHERE ext1 <> ''"));
    std::printf("%d rounds: %d runs stored exactly once; %d runs in the database, %d distinct\n", rounds, whole, runs,
                distinct);
    const bool allOnce = whole == rounds && runs == rounds && distinct == rounds;
    std::printf("%s\n", allOnce ? "every run stored exactly once" : "RUNS WERE LOST OR DOUBLED");
    return allOnce ? 0 : 1;
}

int RunRole(const QStringList &args)
{
    // --role <role> <database> <seconds> <folder> [<study sid> [<run number>] | <import file> <pause>]
    const QString &role = args[2];
    const QString &database = args[3];
    const int seconds = args[4].toInt();
    const QString &folder = args[5];
    const QString extra = args.value(6);
    if (role == QLatin1String("pending"))
        return PendingRun(database, folder, extra.toInt(), args.value(7).toInt());
    if (role == QLatin1String("land"))
        return LandPending(folder);
    if (role == QLatin1String("step"))
        return StopAtStep(database, folder, extra.toInt(), args.value(7).toInt(), args.value(8).toInt());
    if (role == QLatin1String("study"))
        StudyRuns(database, extra.toInt(), seconds, folder).Print("study");
    else if (role == QLatin1String("editor"))
        EditorSaves(database, seconds, extra.toInt()).Print("editor");
    else
        Imports(database, extra, seconds, folder, args.value(7).toInt()).Print("import");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("--role"))
        return RunRole(args);
    if (args.size() >= 3 && args[1] == QLatin1String("--kill"))
        return KillRounds(app, args[2], args.size() > 3 ? args[3].toInt() : 20);
    if (args.size() >= 3 && args[1] == QLatin1String("--kill-steps"))
        return KillAtSteps(app, args[2], args.size() > 3 ? args[3].toInt() : 5);
    const bool sameSet = args.size() >= 2 && args[1] == QLatin1String("--same-set");
    if (sameSet)
        args.removeAt(1);
    if (args.size() < 2 || args.size() > 5) {
        std::fprintf(stderr, "usage: zel_bench_concurrent_writers [--same-set] <fixture database> [seconds] "
                             "[copies per import] [pause between imports in ms]\n"
                             "       zel_bench_concurrent_writers --kill <fixture database> [rounds]\n"
                             "       zel_bench_concurrent_writers --kill-steps <fixture database> [rounds per step]\n");
        return 2;
    }
    return RunWriters(app, args[1], args.value(2, QStringLiteral("60")).toInt(), args.value(3, QStringLiteral("1")).toInt(),
                      args.value(4, QStringLiteral("0")).toInt(), sameSet);
}
