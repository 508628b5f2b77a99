#include "RunLogDatabase.h"
#include "db/zdb3/DailyLog.h"
#include "platform/SafeFileWriter.h"
#include "study/FinishedRun.h"
#include "study/PendingRunFolder.h"
#include "study/RunSaveWorker.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>

// The pending folder at start, holding beside a good run an entry that is no run of this
// program's: a link to an endless device, a pipe nobody writes, a folder, a file larger than
// any run, or the temporary file of a write cut short by a kill. The good run lands; the
// other entry is set aside unread and named to the learner, or, a temporary file, removed;
// a temporary file written whole, its write killed only before the rename, lands as a run.

namespace {

constexpr qint64 kEnd = 1700000300;

struct HostileEntry
{
    const char *name;
    // Makes the entry in the folder; its name, or the empty text when it could not be made.
    std::function<QString(const QDir &folder, const FinishedRun &goodRun)> make;
    enum class Fate { SetAside, Removed, Lands };
    Fate fate;
};

using Fate = HostileEntry::Fate;

void PrintTo(const HostileEntry &entry, std::ostream *os)
{
    *os << entry.name;
}

// A run of its own, made to land as well, its text grown with spaces past the largest
// file read.
QString MakeOversizedRun(const QDir &folder, const FinishedRun &goodRun)
{
    FinishedRun run = goodRun;
    run.token = FinishedRun::NewToken();
    QByteArray text = run.ToJson();
    text += QByteArray(PendingRunFolder::kMaxRunFileBytes + 1 - text.size(), ' ');
    const QString name = run.token + QStringLiteral(".json");
    return SafeFileWriter::WriteFile(folder.filePath(name), text) ? name : QString();
}

const HostileEntry kEntries[] = {
    {"a link to /dev/zero",
     [](const QDir &folder, const FinishedRun &) {
         return QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero.json")))
             ? QStringLiteral("zero.json")
             : QString();
     },
     Fate::SetAside},
    {"a pipe nobody writes",
     [](const QDir &folder, const FinishedRun &) {
         return ::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.json"))).constData(), 0600) == 0
             ? QStringLiteral("pipe.json")
             : QString();
     },
     Fate::SetAside},
    {"a folder", [](const QDir &folder, const FinishedRun &) {
         return folder.mkdir(QStringLiteral("folder.json")) ? QStringLiteral("folder.json") : QString();
     },
     Fate::SetAside},
    {"a run file larger than any run", MakeOversizedRun, Fate::SetAside},
    {"the temporary file of a write cut short",
     [](const QDir &folder, const FinishedRun &goodRun) {
         const QString name = FinishedRun::NewToken() + QStringLiteral(".json.tmp1x9z");
         QFile file(folder.filePath(name));
         const bool written = file.open(QIODevice::WriteOnly) && file.write(goodRun.ToJson().left(60)) == 60;
         return written ? name : QString();
     },
     Fate::Removed},
    {"the temporary file of a write killed just before its rename",
     [](const QDir &folder, const FinishedRun &goodRun) {
         FinishedRun run = goodRun;
         run.token = FinishedRun::NewToken();
         const QString name = run.token + QStringLiteral(".json.tmpq8w2");
         QFile file(folder.filePath(name));
         const QByteArray text = run.ToJson();
         return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? name : QString();
     },
     Fate::Lands},
};

class PendingRunFolderTest : public RunLogDatabase, public ::testing::WithParamInterface<HostileEntry>
{
protected:
    FinishedRun Run() const { return ThreeRightAnswers(kEnd); }

    // Every entry of the folder, of any kind.
    QStringList PendingEntries() const
    {
        return QDir(PendingPath()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name);
    }

    int StoredRuns() { return Count(QStringLiteral("SELECT count(*) FROM daily_log")); }

    ScriptedRandom random{{1}};
};

} // namespace

TEST_P(PendingRunFolderTest, TheGoodRunLandsAndTheOtherEntryIsSetAsideUnreadRemovedOrLanded)
{
    const HostileEntry &entry = GetParam();
    ASSERT_TRUE(PendingRunFolder(PendingPath()).Keep(Run()));
    const QString name = entry.make(QDir(PendingPath()), Run());
    ASSERT_FALSE(name.isEmpty());

    RunSaveWorker worker(RunSaveWorker::Setup{PendingPath(), messages, points, IrankPath(), random, 300});
    worker.LandPendingRuns();
    const int landing = entry.fate == Fate::Lands ? 2 : 1;
    const bool setAside = entry.fate == Fate::SetAside;
    ASSERT_TRUE(WaitUntil([&] {
        return !worker.HasRunsToLand() && StoredRuns() == landing && PendingEntries().size() == (setAside ? 1 : 0);
    }));
    if (setAside) {
        const QString aside = QDir(PendingPath()).filePath(name + QStringLiteral(".damaged"));
        EXPECT_EQ(messages.shown, QStringList{PendingRunFolder::SetAsideMessage({aside})});
        EXPECT_EQ(PendingEntries(), QStringList{name + QStringLiteral(".damaged")});
    } else {
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(PendingEntries().isEmpty());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log")), 3 * landing);
}

INSTANTIATE_TEST_SUITE_P(HostileEntries, PendingRunFolderTest, ::testing::ValuesIn(kEntries));
