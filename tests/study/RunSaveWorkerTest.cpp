#include "RunLogDatabase.h"
#include "db/zdb3/DailyLog.h"
#include "study/FinishedRun.h"
#include "study/PendingRunFolder.h"
#include "study/RunLogWriter.h"
#include "study/RunSaveWorker.h"
#include "platform/TraceLines.h"
#include "tests/support/FailingVfs.h"
#include "tests/support/HangBreaker.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/WaitForSignals.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The end of a run written by the worker, with another program holding the database's
// write lock the way an import does (BEGIN IMMEDIATE on a connection of its own): what
// lands on the UI thread (the landing, its messages, the point statistics), what the
// database holds and what waits in the pending folder.

namespace {

using Landing = RunSaveWorker::Landing;
using Holdup = RunSaveWorker::Holdup;

class RecordedNotices : public RunNoticeSink
{
public:
    void ShowInformation(const QString &text) override { shown << text; }
    QStringList shown;
};

constexpr qint64 kEnd = 1700000300;
// Short, so that a run behind the lock is reported pending at once.
constexpr int kPatienceMsec = 300;

// Another program's transaction, holding the write lock until it ends.
class HeldLock
{
public:
    // Reserved: another program writes, readers go on. Exclusive: not even a read gets in,
    // the open of a connection included.
    explicit HeldLock(const QString &path, bool exclusive = false)
    {
        connection_.Open(path);
        handle_ = sqliteplus::NewStatement(connection_);
        held_ = exclusive ? ExecuteSql(handle_, QStringLiteral("BEGIN EXCLUSIVE")) : BeginTransaction(handle_);
    }
    bool Held() const { return held_; }
    void Release()
    {
        if (held_)
            CommitTransaction(handle_);
        held_ = false;
    }
    ~HeldLock() { Release(); }

private:
    sqliteplus::Connection connection_;
    sqliteplus::StatementPtr handle_;
    bool held_ = false;
};

class RunSaveWorkerTest : public RunLogDatabase
{
protected:
    FinishedRun Run() const { return ThreeRightAnswers(kEnd); }

    std::unique_ptr<RunSaveWorker> MakeWorker(int patienceMsec = kPatienceMsec, PointInfoFile *pointsFile = nullptr,
                                              QString pendingPath = {})
    {
        RunSaveWorker::Setup setup{pendingPath.isEmpty() ? PendingPath() : pendingPath,
                                   messages,
                                   pointsFile ? *pointsFile : points,
                                   IrankPath(),
                                   random,
                                   patienceMsec};
        setup.retryMsec = kRetryMsec;
        setup.notices = &notices;
        setup.stepTaken = [this](const char *step, const QString &) {
            if (onStep)
                onStep(step);
        };
        return std::make_unique<RunSaveWorker>(std::move(setup));
    }

    // Hands the run over and waits for the worker's answer; none when it never came.
    std::optional<Landing> SaveAndWait(RunSaveWorker &worker, FinishedRun run, int waitMsec = 5000)
    {
        std::optional<Landing> landed;
        worker.Save(std::move(run), &receiver, [&](Landing landing, const QString &text) {
            landed = landing;
            notice = text;
        });
        WaitUntil([&] { return landed.has_value(); }, waitMsec);
        return landed;
    }

    bool WaitForLanding(RunSaveWorker &worker) { return WaitUntil([&] { return !worker.HasRunsToLand(); }); }

    QStringList PendingFiles() const
    {
        return QDir(PendingPath()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    int PendingCorrect()
    {
        const int index = points.Find(QStringLiteral("hanako"));
        return index < 0 ? -1 : points.At(index).PendingTotal().Correct();
    }

    int StoredRuns() { return Count(QStringLiteral("SELECT count(*) FROM daily_log")); }

    std::vector<int> ListedQids(int sid)
    {
        std::vector<int> qids;
        EXPECT_TRUE(GetSqlIntList(handle, qids, u"SELECT qid FROM section WHERE sid = %d ORDER BY rowid", sid));
        return qids;
    }

    // A run the database refused for another cause than the lock is tried again this soon.
    static constexpr int kRetryMsec = 50;

    ScriptedRandom random{{1}};
    QObject receiver;
    QString notice;
    RecordedNotices notices;
    // Hears each step of a landing, on the thread that took it.
    std::function<void(const char *step)> onStep;
};

TEST_F(RunSaveWorkerTest, ARunLandsWholeOnceTheLockIsLetGoWithinThePatience)
{
    auto worker = MakeWorker(5000);
    HeldLock import(DatabasePath());
    ASSERT_TRUE(import.Held());
    QTimer::singleShot(400, [&] { import.Release(); });

    EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::Saved));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=0")), 3);
    EXPECT_EQ(PendingCorrect(), 3);
    EXPECT_EQ(random.Draws(), 1u) << "the sample question is drawn once, on the UI thread";
    EXPECT_TRUE(PendingFiles().isEmpty());
}

// The patience runs out while the import goes on: the run is reported pending, waits in
// its file, and lands as soon as the lock is free.
TEST_F(RunSaveWorkerTest, ARunBehindTheLockGoesPendingAndLandsWhenTheLockIsFree)
{
    auto worker = MakeWorker();
    QSignalSpy landedLater(worker.get(), &RunSaveWorker::PendingRunLanded);
    HeldLock import(DatabasePath());

    EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::Pending));
    ASSERT_EQ(PendingFiles().size(), 1);
    EXPECT_EQ(StoredRuns(), 0);

    import.Release();
    ASSERT_TRUE(WaitForSignals(landedLater, 1));
    EXPECT_EQ(StoredRuns(), 1);
    EXPECT_EQ(PendingCorrect(), 3);
    EXPECT_TRUE(PendingFiles().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST_F(RunSaveWorkerTest, TheLearnerMayStopWaitingAtOnce)
{
    auto worker = MakeWorker(60 * 1000);
    HeldLock import(DatabasePath());
    std::optional<Landing> landed;
    worker->Save(Run(), &receiver, [&](Landing landing, const QString &) { landed = landing; });
    worker->StopWaiting();
    EXPECT_EQ(landed, std::optional<Landing>(Landing::Pending));
}

// A crash at any moment after the run's end must find the run stored or pending: its file
// is there when the hand-over returns, even while the worker waits its turn at another run.
TEST_F(RunSaveWorkerTest, ARunIsInThePendingFolderAsSoonAsItIsHandedOver)
{
    auto worker = MakeWorker(60 * 1000);
    HeldLock import(DatabasePath());
    worker->Save(Run(), &receiver, [](Landing, const QString &) {});
    EXPECT_EQ(PendingFiles().size(), 1);
    worker->Save(Run(), &receiver, [](Landing, const QString &) {});
    EXPECT_EQ(PendingFiles().size(), 2);
    worker->StopWaiting();
}

// The program ends while the import still holds the lock: the run stays in its file and
// lands at the next start.
TEST_F(RunSaveWorkerTest, APendingRunLandsAtTheNextStart)
{
    HeldLock import(DatabasePath());
    {
        auto worker = MakeWorker();
        EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::Pending));
    }
    ASSERT_EQ(PendingFiles().size(), 1);
    import.Release();
    EXPECT_EQ(StoredRuns(), 0);
    EXPECT_EQ(PendingCorrect(), -1);

    auto next = MakeWorker();
    QSignalSpy landed(next.get(), &RunSaveWorker::PendingRunLanded);
    next->LandPendingRuns();
    ASSERT_TRUE(WaitForSignals(landed, 1));
    EXPECT_EQ(StoredRuns(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log")), 3);
    EXPECT_EQ(PendingCorrect(), 3);
    EXPECT_TRUE(PendingFiles().isEmpty());
}

// A crash after the commit and before the run's file was removed leaves a run that is
// stored and still pending: at the next start its token shows it landed, and it is dropped.
TEST_F(RunSaveWorkerTest, ARunReplayedAfterACrashBetweenCommitAndRemovalIsStoredOnce)
{
    FinishedRun run = Run();
    run.trashQids = {103};
    run.addToSmartList = true;
    {
        auto worker = MakeWorker();
        ASSERT_EQ(SaveAndWait(*worker, run), std::optional<Landing>(Landing::Saved));
    }
    const QStringList stored = Dump();
    const std::vector<int> trash = ListedQids(kSid);
    QString token;
    ASSERT_TRUE(GetSqlStringOf(handle, token, QStringLiteral("SELECT ext1 FROM daily_log")));
    ASSERT_FALSE(token.isEmpty());
    run.token = token;
    ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(run));
    // A run of trash marks alone has no records to carry a token.
    FinishedRun marksOnly = Run();
    marksOnly.questions.clear();
    marksOnly.trashQids = {103};
    marksOnly.token = FinishedRun::NewToken();
    ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(marksOnly));
    messages.shown.clear();

    auto next = MakeWorker();
    next->LandPendingRuns();
    ASSERT_TRUE(WaitUntil([&] { return PendingFiles().isEmpty() && !next->HasRunsToLand(); }));
    EXPECT_EQ(Dump(), stored);
    EXPECT_EQ(ListedQids(kSid), trash);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid <> %1").arg(kSid)), 3)
        << "the smart-learning list holds the run's questions once";
    EXPECT_EQ(PendingCorrect(), 3) << "the run counts once for the ranking";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

// The trash marks and the addition to the smart-learning list wait behind the lock with the
// run and land with it.
TEST_F(RunSaveWorkerTest, TrashMarksAndTheSmartListAdditionWaitBehindTheLockAndLand)
{
    auto worker = MakeWorker(5000);
    HeldLock import(DatabasePath());
    QTimer::singleShot(400, [&] { import.Release(); });
    FinishedRun run = Run();
    run.trashQids = {101, 102};
    run.addToSmartList = true;

    EXPECT_EQ(SaveAndWait(*worker, run), std::optional<Landing>(Landing::Saved));
    EXPECT_EQ(notice, QStringLiteral("3 個の問題をスマート学習リストに追加しました"));
    EXPECT_EQ(ListedQids(kSid), std::vector<int>{103});
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash WHERE sid=%1 AND delete_date=%2")
                        .arg(kSid)
                        .arg(kEnd)),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid <> %1").arg(kSid)), 3);
    EXPECT_EQ(StoredRuns(), 1);
}

// A run that waited took its ids at its start; a run that started later took the same
// ones and landed first. The late run lands beside it under ids of its own.
TEST_F(RunSaveWorkerTest, ARunLandingLateTakesNewIdsWhenALaterRunTookItsOwn)
{
    HeldLock import(DatabasePath());
    {
        auto worker = MakeWorker();
        EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::Pending));
    }
    import.Release();
    zdb3::DailyLog later(handle, 0, 0);
    later.StartTime = kEnd + 100;
    later.EndTime = kEnd + 200;
    later.questions[101].nc1 = 1;
    RunLogWriter writer(handle, Context(), messages, random, {points, QStringLiteral("hanako"), IrankPath()});
    ASSERT_EQ(writer.SaveRun(later, 10, 1, kEnd + 201), RunLogWriter::Outcome::Saved);

    auto next = MakeWorker();
    next->LandPendingRuns();
    ASSERT_TRUE(WaitForLanding(*next));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_log WHERE lid=0")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=0")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=1")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM log_id")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT nRun FROM element_log WHERE lid=0")), 2);
}

// A file of the pending folder that is no run is kept aside under another name and the
// learner told; the good runs beside it land.
TEST_F(RunSaveWorkerTest, ADamagedPendingFileIsSetAsideAndTheLearnerTold)
{
    FinishedRun run = Run();
    run.token = FinishedRun::NewToken();
    ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(run));
    QFile damaged(QDir(PendingPath()).filePath(QStringLiteral("cut.json")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(run.ToJson().left(40));
    damaged.close();

    auto worker = MakeWorker();
    worker->LandPendingRuns();
    // The good run's file goes only after its commit: waited for as well.
    ASSERT_TRUE(WaitUntil([&] { return StoredRuns() == 1 && !messages.shown.isEmpty() && PendingFiles().size() == 1; }));
    const QString aside = QDir(PendingPath()).filePath(QStringLiteral("cut.json.damaged"));
    EXPECT_EQ(messages.shown, QStringList{PendingRunFolder::SetAsideMessage({aside})});
    EXPECT_TRUE(messages.shown[0].startsWith(QStringLiteral("保存待ちの学習記録のファイルが壊れていて")));
    EXPECT_EQ(PendingFiles(), QStringList{QStringLiteral("cut.json.damaged")});
}

// A save that fails midway: its message reaches the learner when it lands, nothing of the
// run stays in the database, the point statistics are left alone and no file is left.
TEST_F(RunSaveWorkerTest, AFailedSaveLandsWithItsMessageAndNothingWritten)
{
    auto worker = MakeWorker();
    // The last of the records is refused, after all the others were written.
    Exec(QStringLiteral("DROP TABLE looped_questions"));
    Exec(QStringLiteral("CREATE TABLE looped_questions (lid INTEGER, qid INTEGER CHECK (qid < 0))"));
    const QStringList before = Dump();

    EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::NotSaved));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("学習済み問題を追加できませんでした")});
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(PendingCorrect(), -1);
    EXPECT_TRUE(PendingFiles().isEmpty());
}

// A question the trash box refuses stays in its set, whole, the learner is told, and the
// run lands all the same.
TEST_F(RunSaveWorkerTest, AQuestionTheTrashRefusesStaysInItsSetAndTheLearnerIsTold)
{
    auto worker = MakeWorker();
    Exec(QStringLiteral("DROP TABLE section_trash"));
    Exec(QStringLiteral("CREATE TABLE section_trash (sid INTEGER, qid INTEGER CHECK (qid <> 101), delete_date INTEGER)"));
    FinishedRun run = Run();
    run.trashQids = {101, 102};

    EXPECT_EQ(SaveAndWait(*worker, run), std::optional<Landing>(Landing::Saved));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("1 個の問題をゴミ箱に移動できませんでした")});
    EXPECT_EQ(ListedQids(kSid), (std::vector<int>{101, 103}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=0")), 3);
}

// ---- Causes other than the lock ----

// What keeps a run from landing, and how it is taken away again.
struct Holdback
{
    const char *name;
    // The database refuses writes as a full disk or a failing device does.
    FailingVfs::Fault fault;
    // The pending folder cannot be made (its parent is a file).
    bool folderUnwritable;
    // Another program holds the lock.
    bool lockHeld;
    Holdup told;
    // The lock is exclusive, taken before the worker first opens the database.
    bool exclusive = false;
};

class RunSaveWorkerHoldbackTest : public RunSaveWorkerTest, public ::testing::WithParamInterface<Holdback>
{
protected:
    QString BlockedPendingPath() const { return dir.filePath(QStringLiteral("blocked/pendingruns")); }
};

// Whatever keeps the run back, the learner is told what is true (why it waits, whether it
// is safe on disk) as soon as it is known, and the run lands once, whole, once the cause is
// gone, while the program runs.
TEST_P(RunSaveWorkerHoldbackTest, ARunHeldBackIsToldTrulyAndLandsOnceTheCauseIsGone)
{
    const Holdback cause = GetParam();
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    if (cause.folderUnwritable) {
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
    const QString pendingPath = cause.folderUnwritable ? BlockedPendingPath() : PendingPath();
    FailingVfs vfs;
    vfs.Fail(cause.fault);
    std::optional<HeldLock> import;
    if (cause.lockHeld)
        import.emplace(DatabasePath(), cause.exclusive);
    auto worker = MakeWorker(cause.lockHeld ? kPatienceMsec : 60 * 1000, nullptr, pendingPath);
    QSignalSpy landedLater(worker.get(), &RunSaveWorker::PendingRunLanded);
    FinishedRun run = Run();
    run.addToSmartList = true;

    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveAndWait(*worker, run, 3000), std::optional<Landing>(Landing::Pending));
    const bool kept = !cause.folderUnwritable;
    EXPECT_EQ(notice, RunSaveWorker::PendingMessage(cause.told, kept, DatabasePath()));
    EXPECT_EQ(notice.contains(QStringLiteral("遅くとも次にZELを起動したときに保存します")), kept);
    EXPECT_EQ(notice.contains(QStringLiteral("ZELを終了すると、この学習記録は失われます")), !kept);
    EXPECT_EQ(QDir(pendingPath).entryList(QDir::Files).size(), kept ? 1 : 0);
    // Under an exclusive lock the test's own read would be shut out as well.
    if (!cause.exclusive) {
        EXPECT_EQ(StoredRuns(), 0);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();

    vfs.Fail(FailingVfs::Fault::None);
    if (import)
        import->Release();
    ASSERT_TRUE(WaitForSignals(landedLater, 1, 5000));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoredRuns(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log")), 3);
    EXPECT_EQ(PendingCorrect(), 3);
    ASSERT_TRUE(WaitUntil([&] { return QDir(pendingPath).entryList(QDir::Files).isEmpty(); }));
    QStringList expected;
    if (!kept)
        expected << RunSaveWorker::kLandedAfterAllMessage;
    expected << QStringLiteral("3 個の問題をスマート学習リストに追加しました");
    EXPECT_EQ(notices.shown, expected) << "the learner hears of the run that landed after its window";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RunSaveWorkerHoldbackTest,
    ::testing::Values(Holdback{"FullDisk", FailingVfs::Fault::Full, false, false, Holdup::Disk},
                      Holdback{"IoError", FailingVfs::Fault::IoError, false, false, Holdup::Disk},
                      Holdback{"LockTaken", FailingVfs::Fault::None, false, true, Holdup::Lock},
                      Holdback{"FullDiskAndNoPendingFolder", FailingVfs::Fault::Full, true, false, Holdup::Disk},
                      Holdback{"LockTakenAndNoPendingFolder", FailingVfs::Fault::None, true, true, Holdup::Lock},
                      Holdback{"ExclusiveLockTaken", FailingVfs::Fault::None, false, true, Holdup::Lock, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The disk stays full until the program ends: the run waits in its file and lands at the
// next start.
TEST_F(RunSaveWorkerTest, ARunRefusedByAFullDiskLandsAtTheNextStart)
{
    {
        FailingVfs vfs;
        vfs.Fail(FailingVfs::Fault::Full);
        auto worker = MakeWorker(60 * 1000);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveAndWait(*worker, Run()), std::optional<Landing>(Landing::Pending));
        worker.reset();
        testing::internal::GetCapturedStderr();
    }
    ASSERT_EQ(PendingFiles().size(), 1);
    EXPECT_EQ(StoredRuns(), 0);

    auto next = MakeWorker();
    QSignalSpy landed(next.get(), &RunSaveWorker::PendingRunLanded);
    next->LandPendingRuns();
    ASSERT_TRUE(WaitForSignals(landed, 1));
    EXPECT_EQ(StoredRuns(), 1);
    EXPECT_EQ(PendingCorrect(), 3);
    ASSERT_TRUE(WaitUntil([&] { return PendingFiles().isEmpty(); }));
}

// A run left pending for a database that cannot be opened now stays pending, and the
// learner hears why, as news rather than an error.
TEST_F(RunSaveWorkerTest, ARunOfADatabaseThatCannotBeOpenedStaysPendingAndTheLearnerIsTold)
{
    FinishedRun run = Run();
    run.token = FinishedRun::NewToken();
    run.databasePath = dir.filePath(QStringLiteral("gone.zeldb7"));
    ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(run));

    auto worker = MakeWorker();
    testing::internal::CaptureStderr();
    worker->LandPendingRuns();
    ASSERT_TRUE(WaitUntil([&] { return !notices.shown.isEmpty(); }));
    worker.reset();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(notices.shown, QStringList{RunSaveWorker::PendingMessage(Holdup::CannotOpen, true, run.databasePath)});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(PendingFiles().size(), 1);
}

// A point statistics file that cannot be written is told once while it stays so, however
// many runs land meanwhile; once written again, a new failure is told anew.
TEST_F(RunSaveWorkerTest, APointStatisticsFileThatCannotBeWrittenIsToldOnceForEachSpellOfFailure)
{
    const auto told = [this] { return int(messages.shown.count(RunSaveWorker::PointsUnsavedMessage(IrankPath()))); };
    const struct Step
    {
        const char *what;
        bool writable;
        int told;
    } steps[] = {
        {"the first run, a folder in the way", false, 1},
        {"the next run, the folder still there", false, 1},
        {"a run once the folder is gone", true, 1},
        {"a run with a folder in the way again", false, 2},
    };
    auto worker = MakeWorker(5000);
    qint64 end = kEnd;
    for (const Step &step : steps) {
        if (step.writable) {
            ASSERT_TRUE(QDir(IrankPath()).removeRecursively()) << step.what;
        } else {
            QFile::remove(IrankPath());
            ASSERT_TRUE(QDir().mkpath(IrankPath())) << step.what;
        }
        ASSERT_EQ(SaveAndWait(*worker, ThreeRightAnswers(end += 600)), std::optional<Landing>(Landing::Saved)) << step.what;
        ASSERT_TRUE(WaitForLanding(*worker)) << step.what;
        EXPECT_EQ(told(), step.told) << step.what;
    }
    EXPECT_EQ(messages.shown.size(), 2) << messages.shown.join(u'\n').toStdString();
}

// ---- A kill at each step of a landing ----

// The files a kill would leave: the pending folder, the point statistics with the runs they
// count, and the database (taken while the worker waits for the step to be heard).
class KilledFiles
{
public:
    void Take(const QString &pending, const QStringList &files)
    {
        for (const QString &name : QDir(pending).entryList(QDir::Files))
            pendingFiles_[name] = Bytes(QDir(pending).filePath(name));
        for (const QString &path : files)
            files_[path] = Bytes(path);
        taken_ = true;
    }
    void PutBack(const QString &pending) const
    {
        QDir(pending).removeRecursively();
        QDir().mkpath(pending);
        for (const auto &[name, bytes] : pendingFiles_)
            Write(QDir(pending).filePath(name), bytes.value_or(QByteArray()));
        for (const auto &[path, bytes] : files_) {
            // Written in place: the test's own connection keeps the database open.
            if (bytes)
                Write(path, *bytes);
            else
                QFile::remove(path);
        }
    }
    bool Taken() const { return taken_; }

private:
    static std::optional<QByteArray> Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
    }
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::map<QString, std::optional<QByteArray>> pendingFiles_;
    std::map<QString, std::optional<QByteArray>> files_;
    bool taken_ = false;
};

// What became of the list of counted runs while the program was down.
enum class Ledger
{
    Kept,
    Deleted,
    Damaged,
};

struct Kill
{
    const char *step;
    Ledger ledger;
};

class RunSaveWorkerKillTest : public RunSaveWorkerTest, public ::testing::WithParamInterface<Kill>
{
};

// The program is killed just after a step of the run's landing (its files are put back as
// they were then, the list of counted runs kept, lost or damaged); at the next start the
// run's records and its points are there once.
TEST_P(RunSaveWorkerKillTest, ARunKilledAtAStepOfItsLandingCountsOnceAfterTheNextStart)
{
    const char *killedAt = GetParam().step;
    const QString ledger = CountedRuns::PathBeside(IrankPath());
    KilledFiles killed;
    onStep = [&](const char *step) {
        if (step == killedAt)
            killed.Take(PendingPath(), {IrankPath(), ledger, DatabasePath()});
    };
    FinishedRun run = Run();
    run.trashQids = {103};
    run.addToSmartList = true;
    {
        auto worker = MakeWorker();
        ASSERT_EQ(SaveAndWait(*worker, run), std::optional<Landing>(Landing::Saved));
        ASSERT_TRUE(WaitUntil([&] { return PendingFiles().isEmpty(); }));
    }
    onStep = nullptr;
    ASSERT_TRUE(killed.Taken());
    const QStringList stored = Dump();
    killed.PutBack(PendingPath());
    if (GetParam().ledger == Ledger::Deleted)
        QFile::remove(ledger);
    if (GetParam().ledger == Ledger::Damaged) {
        QFile damaged(ledger);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("zel7 counted r");
    }

    MemoryCredentialStore store;
    PointInfoFile restarted(store);
    restarted.Load(IrankPath());
    auto next = MakeWorker(kPatienceMsec, &restarted);
    next->LandPendingRuns();
    ASSERT_TRUE(WaitUntil([&] { return PendingFiles().isEmpty() && !next->HasRunsToLand(); }));
    next.reset();

    EXPECT_EQ(Dump(), stored);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section_trash")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid <> %1").arg(kSid)), 3);
    PointInfoFile reread(store);
    ASSERT_TRUE(reread.Load(IrankPath()));
    const int index = reread.Find(QStringLiteral("hanako"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(reread.At(index).PendingTotal().Correct(), 3) << "the run's points count once in the file";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunSaveWorkerKillTest,
    ::testing::Values(Kill{TraceLines::kRunKept, Ledger::Kept}, Kill{TraceLines::kRunCommitted, Ledger::Kept},
                      Kill{TraceLines::kRunPointsSaved, Ledger::Kept}, Kill{TraceLines::kRunCommitted, Ledger::Deleted},
                      Kill{TraceLines::kRunPointsSaved, Ledger::Deleted},
                      Kill{TraceLines::kRunPointsSaved, Ledger::Damaged}),
    [](const auto &info) {
        const std::string step = info.param.step;
        const std::string at = step == TraceLines::kRunKept        ? "BeforeTheCommit"
                               : step == TraceLines::kRunCommitted ? "BetweenTheCommitAndThePoints"
                                                                   : "BetweenThePointsAndTheRemoval";
        const Ledger ledger = info.param.ledger;
        return at + (ledger == Ledger::Kept ? "" : ledger == Ledger::Deleted ? "LedgerDeleted" : "LedgerDamaged");
    });

// Something in the way at the name of the point statistics file or of its list of counted
// runs, in the learner's folder; links lead to a FIFO or a folder of the test's own, outside
// it, or to a regular file inside it.
enum class Obstacle
{
    Fifo,
    LinkToFile,
    LinkToFifo,
    LinkToFolder,
    Folder,
    UnwritableFile,
    // The file is there, and is deleted between a run's commit and its points.
    DeletedAfterCommit,
};

struct InTheWay
{
    const char *name;
    Obstacle obstacle;
};

class RunSaveWorkerObstacleTest : public RunSaveWorkerTest, public ::testing::WithParamInterface<InTheWay>
{
protected:
    QString Path() const { return dir.filePath(QString::fromLatin1(GetParam().name)); }
    bool AtPoints() const { return qstrcmp(GetParam().name, "irank.dat") == 0; }
    QString OutsideFifo() const { return outside.filePath(QStringLiteral("fifo")); }
    QString OutsideFolder() const { return outside.filePath(QStringLiteral("folder")); }
    QString LinkedFile() const { return dir.filePath(QStringLiteral("linked/") + QString::fromLatin1(GetParam().name)); }

    // A file of the kind the name holds: a point statistics file without records, or an
    // empty list.
    void WriteProperFile(const QString &path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (AtPoints()) {
            MemoryCredentialStore store;
            PointInfoFile empty(store);
            file.close();
            ASSERT_TRUE(empty.Save(path));
        }
    }

    void Place()
    {
        const QByteArray path = QFile::encodeName(Path());
        ASSERT_EQ(::mkfifo(QFile::encodeName(OutsideFifo()).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(OutsideFolder()));
        switch (GetParam().obstacle) {
        case Obstacle::Fifo:
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
            break;
        case Obstacle::LinkToFile:
            WriteProperFile(LinkedFile());
            ASSERT_EQ(::symlink(QFile::encodeName(LinkedFile()).constData(), path.constData()), 0);
            break;
        case Obstacle::LinkToFifo:
            ASSERT_EQ(::symlink(QFile::encodeName(OutsideFifo()).constData(), path.constData()), 0);
            break;
        case Obstacle::LinkToFolder:
            ASSERT_EQ(::symlink(QFile::encodeName(OutsideFolder()).constData(), path.constData()), 0);
            break;
        case Obstacle::Folder:
            ASSERT_TRUE(QDir().mkpath(Path()));
            break;
        case Obstacle::UnwritableFile:
            WriteProperFile(Path());
            unwritable.emplace(Path());
            break;
        case Obstacle::DeletedAfterCommit:
            break;
        }
    }

    // The obstacle as it was placed, and the test's own things outside the learner's folder
    // untouched.
    void ExpectUntouched()
    {
        struct stat info;
        const QByteArray path = QFile::encodeName(Path());
        EXPECT_TRUE(::lstat(QFile::encodeName(OutsideFifo()).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        EXPECT_TRUE(QDir(OutsideFolder()).isEmpty());
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        switch (GetParam().obstacle) {
        case Obstacle::Fifo:
            EXPECT_TRUE(S_ISFIFO(info.st_mode));
            break;
        case Obstacle::LinkToFile:
            EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), LinkedFile());
            break;
        case Obstacle::LinkToFifo:
            EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), OutsideFifo());
            break;
        case Obstacle::LinkToFolder:
            EXPECT_EQ(QFileInfo(Path()).symLinkTarget(), OutsideFolder());
            break;
        case Obstacle::Folder:
            EXPECT_TRUE(S_ISDIR(info.st_mode) && QDir(Path()).isEmpty());
            break;
        case Obstacle::UnwritableFile:
        case Obstacle::DeletedAfterCommit:
            EXPECT_TRUE(S_ISREG(info.st_mode));
            break;
        }
    }

    // Whether the obstacle keeps the points out of their file.
    bool KeepsPointsOut() const
    {
        const Obstacle obstacle = GetParam().obstacle;
        return AtPoints() && obstacle != Obstacle::LinkToFile && obstacle != Obstacle::DeletedAfterCommit;
    }
    bool KeepsListOut() const
    {
        const Obstacle obstacle = GetParam().obstacle;
        return !AtPoints() && obstacle != Obstacle::LinkToFile && obstacle != Obstacle::DeletedAfterCommit;
    }

    // The start of the program: the point statistics loaded, never waiting on a FIFO.
    std::unique_ptr<PointInfoFile> Start()
    {
        auto loaded = std::make_unique<PointInfoFile>(credentials);
        HangBreaker breaker(std::chrono::seconds(10), [this] {
            HangBreaker::OpenFifoForWriting(Path());
            HangBreaker::OpenFifoForWriting(OutsideFifo());
        });
        loaded->Load(IrankPath());
        EXPECT_FALSE(breaker.Dismiss()) << "the start waited on a FIFO";
        return loaded;
    }

    // The learner's points in the file, as the file holds them: none when it holds no record.
    int CorrectInFile()
    {
        MemoryCredentialStore store;
        PointInfoFile reread(store);
        const int index = reread.Load(IrankPath()) ? reread.Find(QStringLiteral("hanako")) : -1;
        return index < 0 ? 0 : reread.At(index).PendingTotal().Correct();
    }

    int ToldListUnsaved() const
    {
        return int(notices.shown.count(PointInfoFile::CountedRunsUnsavedMessage(IrankPath())));
    }
    int ToldPointsUnsaved() const
    {
        return int(messages.shown.count(RunSaveWorker::PointsUnsavedMessage(IrankPath())));
    }

    QTemporaryDir outside;
    std::optional<UnwritableFile> unwritable;
};

// Two runs land with something in the way: nothing waits, nothing but a regular file is
// replaced, and the file holds each run's points once (3 right answers a run) as soon as it
// can be written: at once, or at the next start once the way is clear. A run replayed after
// a crash between its points and the removal of its pending file adds nothing, whatever
// became of the list; a list that cannot be written is told once, and so is a point
// statistics file that cannot be.
TEST_P(RunSaveWorkerObstacleTest, EachRunsPointsReachTheFileOnce)
{
    if (GetParam().obstacle == Obstacle::DeletedAfterCommit) {
        WriteProperFile(Path());
        onStep = [this](const char *step) {
            if (step == TraceLines::kRunCommitted)
                QFile::remove(Path());
        };
    }
    Place();
    if (unwritable && !unwritable->IsSet())
        GTEST_SKIP() << "this test may not mark a file unwritable";
    std::unique_ptr<PointInfoFile> loaded = Start();
    {
        auto worker = MakeWorker(5000, loaded.get());
        ASSERT_EQ(SaveAndWait(*worker, ThreeRightAnswers(kEnd)), std::optional<Landing>(Landing::Saved));
        ASSERT_EQ(SaveAndWait(*worker, ThreeRightAnswers(kEnd + 600)), std::optional<Landing>(Landing::Saved));
        ASSERT_TRUE(WaitForLanding(*worker));
    }
    onStep = nullptr;
    ASSERT_EQ(StoredRuns(), 2);
    if (GetParam().obstacle != Obstacle::DeletedAfterCommit)
        ExpectUntouched();
    EXPECT_EQ(ToldListUnsaved(), KeepsListOut() ? 1 : 0);
    EXPECT_EQ(ToldPointsUnsaved(), KeepsPointsOut() ? 1 : 0);
    if (KeepsPointsOut()) {
        EXPECT_EQ(PendingFiles().size(), 2) << "the runs wait for their points";
        EXPECT_EQ(CorrectInFile(), 0);
        unwritable.reset();
        ASSERT_TRUE(QFile::remove(Path()) || QDir(Path()).removeRecursively());
    } else {
        EXPECT_TRUE(PendingFiles().isEmpty());
        EXPECT_EQ(CorrectInFile(), 6);
        // The second run's landing is cut short after its points: its file is back.
        FinishedRun second = ThreeRightAnswers(kEnd + 600);
        ASSERT_TRUE(GetSqlStringOf(handle, second.token, QStringLiteral("SELECT ext1 FROM daily_log ORDER BY rowid DESC")));
        ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(second));
    }

    std::unique_ptr<PointInfoFile> restarted = Start();
    auto next = MakeWorker(5000, restarted.get());
    next->LandPendingRuns();
    ASSERT_TRUE(WaitUntil([&] { return PendingFiles().isEmpty() && !next->HasRunsToLand(); }));
    next.reset();
    EXPECT_EQ(StoredRuns(), 2);
    EXPECT_EQ(CorrectInFile(), 6) << "the points of the two runs, once each";
    EXPECT_EQ(ToldPointsUnsaved(), KeepsPointsOut() ? 1 : 0) << "the points saved at the start are not told";
}

std::vector<InTheWay> EveryObstacleAtEachName()
{
    std::vector<InTheWay> cases;
    for (const char *name : {"irank.dat", "irank.dat.runs"})
        for (Obstacle obstacle : {Obstacle::Fifo, Obstacle::LinkToFile, Obstacle::LinkToFifo, Obstacle::LinkToFolder,
                                  Obstacle::Folder, Obstacle::UnwritableFile, Obstacle::DeletedAfterCommit})
            cases.push_back({name, obstacle});
    return cases;
}

std::string CaseName(const InTheWay &c)
{
    static const char *const kinds[] = {"Fifo",   "LinkToFile",     "LinkToFifo",        "LinkToFolder",
                                        "Folder", "UnwritableFile", "DeletedAfterCommit"};
    return std::string(qstrcmp(c.name, "irank.dat") == 0 ? "Points" : "List") + kinds[int(c.obstacle)];
}

INSTANTIATE_TEST_SUITE_P(
    Names, RunSaveWorkerObstacleTest, ::testing::ValuesIn(EveryObstacleAtEachName()),
    [](const auto &info) { return CaseName(info.param); });

} // namespace
