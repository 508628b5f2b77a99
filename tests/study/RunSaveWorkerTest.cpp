#include "RunLogDatabase.h"
#include "db/zdb3/DailyLog.h"
#include "study/RunSaveWorker.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WaitUntil.h"

#include <QTimer>
#include <optional>

// A run's records written on the worker: what lands on the UI thread (the message, the
// point statistics, the end of the save) and what the database holds.

namespace {

constexpr qint64 kEnd = 1700000300;

class RunSaveWorkerTest : public RunLogDatabase
{
protected:
    zdb3::DailyLog Run() const
    {
        zdb3::DailyLog log(handle, 0, 0);
        log.StartTime = kEnd - 300;
        log.EndTime = kEnd;
        for (int qid : {101, 102, 103}) {
            log.questions[qid].nc1 = 1;
            log.questions[qid].ReplySec = 2;
            log.questions[qid].LastStudyTime = kEnd;
        }
        return log;
    }

    // Saves Run() and waits for it to land; the outcome, or none when it never landed.
    std::optional<bool> SaveAndWait(int waitMsec = 5000)
    {
        std::optional<bool> landed;
        worker.Save(Run(), {}, 100, 20, kEnd + 1, [&](bool saved) { landed = saved; });
        WaitUntil([&] { return landed.has_value(); }, waitMsec);
        return landed;
    }

    int PendingCorrect()
    {
        const int index = points.Find(QStringLiteral("hanako"));
        return index < 0 ? -1 : points.At(index).PendingTotal().Correct();
    }

    ScriptedRandom random{{1}};
    RunSaveWorker worker{dir.filePath(QStringLiteral("model.zeldb7")), Context(), messages, random,
                         {points, QStringLiteral("hanako"), IrankPath()}};
};

// The editor's import holds the write lock past the busy time-out of one statement: the
// worker tries again, and the run lands whole once the lock is let go.
TEST_F(RunSaveWorkerTest, ARunOutlastingTheBusyTimeOutLandsWhole)
{
    sqliteplus::Connection importer;
    importer.Open(dir.filePath(QStringLiteral("model.zeldb7")));
    const sqliteplus::StatementPtr importHandle = sqliteplus::NewStatement(importer);
    ASSERT_TRUE(BeginTransaction(importHandle));
    QTimer::singleShot(sqliteplus::Connection::kBusyTimeoutMsec + 500, [&] { CommitTransaction(importHandle); });

    EXPECT_EQ(SaveAndWait(3 * sqliteplus::Connection::kBusyTimeoutMsec), std::optional<bool>(true));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=0")), 3);
    EXPECT_EQ(PendingCorrect(), 3);
    EXPECT_EQ(random.Draws(), 1u) << "the sample question is drawn once, on the UI thread";
}

// A save that fails midway: its message reaches the learner when it lands, nothing of the
// run stays in the database and the point statistics are left alone.
TEST_F(RunSaveWorkerTest, AFailedSaveLandsWithItsMessageAndNothingWritten)
{
    // The last of the records is refused, after all the others were written.
    Exec(QStringLiteral("DROP TABLE looped_questions"));
    Exec(QStringLiteral("CREATE TABLE looped_questions (lid INTEGER, qid INTEGER CHECK (qid < 0))"));
    const QStringList before = Dump();

    EXPECT_EQ(SaveAndWait(), std::optional<bool>(false));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("学習済み問題を追加できませんでした")});
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(PendingCorrect(), -1);
}

// A question the trash box refuses stays in its set, whole, and the run lands all the same.
TEST_F(RunSaveWorkerTest, AQuestionTheTrashRefusesStaysInItsSet)
{
    Exec(QStringLiteral("DROP TABLE section_trash"));
    Exec(QStringLiteral("CREATE TABLE section_trash (sid INTEGER, qid INTEGER CHECK (qid < 0), delete_date INTEGER)"));

    std::optional<bool> landed;
    worker.Save(Run(), {101}, 100, 20, kEnd + 1, [&](bool saved) { landed = saved; });
    WaitUntil([&] { return landed.has_value(); }, 5000);
    EXPECT_EQ(landed, std::optional<bool>(true));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM section WHERE sid=%1 AND qid=101").arg(kSid)), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM daily_question_log WHERE did=0")), 3);
}

} // namespace
