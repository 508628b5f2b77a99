/*
 * Tests of RunLogWriter::SaveRun on a real SQLite database, where one run's per-question counts
 * are written across several tables and the learner's point statistics are updated in memory and
 * in the irank file. The fixture builds a fixed three-question run and saves it through a writer
 * whose random source is scripted, so the sample question it draws is known. The failure tests
 * make one step refuse: a table, the commit, the disk or the transaction's begin. They then check
 * that the rows, the in-memory record and the file are byte-for-byte as before, and that the one
 * expected message was shown.
 */
#include "RunLogDatabase.h"
#include "RunStartFakes.h"
#include "tests/support/ScriptedRandom.h"
#include "db/zdb3/DailyLog.h"
#include "study/RunLogWriter.h"
#include "study/RunStarter.h"
#include "tests/support/RuntimeTestEnvironment.h"
#include "tests/support/FullDisk.h"

#include <QFile>
#include <sqlite3.h>

namespace {

using Outcome = RunLogWriter::Outcome;

// kNow is one second after the run's end and is passed as the writer's current time; it shows up
// as 1700000301 in the memory_rate row of question 101.
constexpr qint64 kStart = 1700000000;
constexpr qint64 kEnd = kStart + 300;
constexpr qint64 kNow = kEnd + 1;
// Both are passed to SaveRun: 17 appears as keystrokes in the element_log and daily_log rows, and
// kPoints reaches the point statistics unchanged.
constexpr int kKeystrokes = 17;
constexpr int kPoints = 186;

// The message shown when the commit itself fails, as opposed to one of the table steps.
const QString kCannotWrite = QStringLiteral("データベースの書き込みに失敗しました。");

// Argument order follows FirstRun's comment: nc1 and ni1 are right and wrong first replies, nc2
// and ni2 the review counts; (0,1,1,0) is wrong at first, then right in review.
zdb3::DailyQuestionLog Counts(int nc1, int ni1, int nc2, int ni2, double replySec, qint64 lastStudy,
                              qint64 lastMistake)
{
    zdb3::DailyQuestionLog counts;
    counts.nc1 = nc1;
    counts.ni1 = ni1;
    counts.nc2 = nc2;
    counts.ni2 = ni2;
    counts.ReplySec = replySec;
    counts.LastStudyTime = lastStudy;
    counts.LastMistakeTimeOnFirstReply = lastMistake;
    return counts;
}

// An unreadable or missing file gives an empty array, so a file that was never written compares
// equal across a failed save.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RunLogWriterTest : public RunLogDatabase
{
protected:
    // 101 right at once; 102 wrong, then right in review 1; 103 wrong, and the run ended
    // before its review.
    zdb3::DailyLog FirstRun(int did, int lid) const
    {
        zdb3::DailyLog log(handle, did, lid);
        log.StartTime = kStart;
        log.EndTime = kEnd;
        // Answer seconds sum to 2.5 + 4.25 + 1.5 = 8.25, which element_log and the points total
        // both hold truncated as 8.
        log.questions[101] = Counts(1, 0, 0, 0, 2.5, kStart + 10, 0);
        log.questions[102] = Counts(0, 1, 1, 0, 4.25, kStart + 200, kStart + 20);
        log.questions[103] = Counts(0, 1, 0, 0, 1.5, kStart + 30, kStart + 30);
        return log;
    }

    // A new writer on a fresh statement for each call, but it shares the fixture's messages,
    // random source and points, so a second Save sees what the first left; mid picks the Context
    // mode.
    Outcome Save(const zdb3::DailyLog &log, int mid = 0, int keystrokes = kKeystrokes, qint64 now = kNow)
    {
        RunLogWriter writer(sqliteplus::NewStatement(connection), Context(mid), messages, random,
                            {points, QStringLiteral("hanako"), IrankPath()});
        return writer.SaveRun(log, kPoints, keystrokes, now);
    }

    // The learner's record of the point statistics in memory; empty when there is none.
    QByteArray Record()
    {
        // Find gives a negative index when the learner has no record; otherwise the first kSize
        // bytes of the serialized record, for byte-for-byte comparison.
        const int index = points.Find(QStringLiteral("hanako"));
        return index < 0 ? QByteArray() : QByteArray(points.At(index).ToBytes().data(), PointInfo::kSize);
    }

    // Draw 0 picks question 101 as the sample question, as the first test's expectation states.
    ScriptedRandom random{{0}};
};

// What the first run of FirstRun() leaves, at log id 0 and run id 0 in typing mode.
const QStringList kFirstRunRows = {
    "log_id:0|1|2|0",
    // first reply date, runs, whole answer seconds (8.25), keystrokes, passes
    "element_log:0|1700000000|1|8|17|0||",
    // 101 right at its first answer ever: rate 100, and up two levels at once (level 2 at now)
    "memory_rate:101|1|100|2|0|1700000301|0|0|0|0|0|0|0|0",
    "memory_rate:102|1|50|0|0|0|0|0|0|0|0|0|0|0",
    "memory_rate:103|1|40|0|0|0|0|0|0|0|0|0|0|0",
    "daily_log:0|0|1700000000|1700000300|17||",
    // the counts, answer seconds, then the level and rate after the run
    "daily_question_log:0|101|1|0|0|0|2.5|2|100",
    "daily_question_log:0|102|0|1|1|0|4.25|0|50",
    "daily_question_log:0|103|0|1|0|0|1.5|0|40",
    "question_log:101|1|0|1|0|0|0|0|0|0|0|1700000010|0|2.5||",
    "question_log:102|1|0|0|1|1|0|0|0|0|0|1700000200|1700000020|4.25||",
    "question_log:103|1|0|0|1|0|0|0|0|0|0|1700000030|1700000030|1.5||",
    // 103 was never reviewed, so it stays out of the pass
    "looped_questions:0|101",
    "looped_questions:0|102",
};

TEST_F(RunLogWriterTest, FirstRunStartedOnAnEmptyDatabaseIsRecordedWhole)
{
    RuntimeTestEnvironment runtime;
    FixedSpeechCheck speech;
    ScriptedStudyDialog dialog;
    Outcome outcome = Outcome::NotStarted;
    // The run is saved while the dialog is open, using the did and lid the starter assigned; on an
    // empty database both are 0.
    dialog.during = [&](StudyRunParams &params) {
        outcome = Save(FirstRun(params.did, params.lid), params.mode);
        return StudyDialogOutcome{outcome == Outcome::Saved, false};
    };
    RunStarter starter(connection, Context(0), {}, messages, speech, dialog);

    EXPECT_TRUE(starter.StartReply(QStringLiteral("単語"), {101, 102, 103}));
    EXPECT_EQ(outcome, Outcome::Saved);
    EXPECT_EQ(dialog.lastParams.lid, 0);
    EXPECT_EQ(dialog.lastParams.did, 0);
    EXPECT_EQ(Dump(), kFirstRunRows);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();

    PointInfoFile saved(credentials);
    ASSERT_TRUE(saved.Load(IrankPath()));
    ASSERT_EQ(saved.Count(), 1);
    const PointInfo &record = saved.At(0);
    EXPECT_EQ(record.Name(), QStringLiteral("hanako"));
    const PointStat &total = record.PendingTotal();
    // 1 is nc1 of question 101; the 2 wrong first replies are ni1 of 102 and 103.
    EXPECT_EQ(total.Correct(), 1) << "right first replies";
    EXPECT_EQ(total.Incorrect(), 2) << "wrong first replies";
    EXPECT_EQ(total.Points(), kPoints);
    EXPECT_EQ(total.Seconds(), 8);
    EXPECT_EQ(total.LatestTime(), kEnd);
    EXPECT_EQ(total.LatestSet(), QStringLiteral("英語/単語"));
    EXPECT_EQ(total.LatestQuestion(), QStringLiteral("犬 / dog(動物)")) << "drawn 0: question 101, tags removed";
    // The monthly block and the total are both started by this run, so each holds kEnd and
    // kPoints.
    EXPECT_EQ(record.PendingMonth().FirstTime(), kEnd) << "the month's block starts with this run";
    EXPECT_EQ(record.PendingMonth().Points(), kPoints);
    EXPECT_EQ(QByteArray(record.ToBytes().data(), PointInfo::kSize), Record()) << "the file holds what is in memory";
}

TEST_F(RunLogWriterTest, ASecondRunAddsToTheTotals)
{
    ASSERT_EQ(Save(FirstRun(0, 0)), Outcome::Saved);
    // A second run on the same lid with did 1, a day later: log_id keeps one row, and element_log
    // counts 2 runs and 17 + 5 keystrokes.
    zdb3::DailyLog second(handle, 1, 0);
    second.StartTime = kStart + 86400;
    second.EndTime = kStart + 86500;
    second.questions[101] = Counts(1, 0, 0, 0, 1.6, kStart + 86410, 0);
    // The script is reset so the second save can draw its sample question again.
    random = ScriptedRandom({0});
    ASSERT_EQ(Save(second, 0, 5, kStart + 86500), Outcome::Saved);

    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM log_id")), 1);
    sqliteplus::CursorPtr setLog = handle->Query(QStringLiteral("SELECT * FROM element_log WHERE lid=0"));
    ASSERT_TRUE(setLog->Next());
    EXPECT_EQ(setLog->GetInt64(1), kStart) << "the first reply date stays that of the first run";
    EXPECT_EQ(setLog->GetInt(2), 2);
    EXPECT_EQ(setLog->GetInt(3), 9) << "8 + 1.6, truncated";
    EXPECT_EQ(setLog->GetInt(4), 17 + 5);

    sqliteplus::CursorPtr history =
        handle->Query(QStringLiteral("SELECT nc1, LastStudyTime, ReplySec FROM question_log WHERE qid=101"));
    ASSERT_TRUE(history->Next());
    EXPECT_EQ(history->GetInt(0), 2);
    EXPECT_EQ(history->GetInt64(1), kStart + 86410);
    // 2.5 from the first run plus 1.6 from the second.
    EXPECT_DOUBLE_EQ(history->GetDouble(2), 4.1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM looped_questions WHERE qid=101")), 2);

    const PointStat &total = points.At(0).PendingTotal();
    EXPECT_EQ(total.Correct(), 2);
    EXPECT_EQ(total.Points(), 2 * kPoints);
    // The points total adds each run's truncated seconds: 8 from 8.25, then 1 from 1.6.
    EXPECT_EQ(total.Seconds(), 8 + 1);
}

TEST_F(RunLogWriterTest, ARunWithoutQuestionsWritesNothing)
{
    zdb3::DailyLog empty(handle, 0, 0);
    empty.EndTime = kEnd;
    // A run with no questions still reports Saved, yet leaves no rows, no learner record and no
    // irank file.
    EXPECT_EQ(Save(empty), Outcome::Saved);
    EXPECT_TRUE(Dump().isEmpty());
    EXPECT_EQ(points.Count(), 0);
    EXPECT_FALSE(QFile::exists(IrankPath()));
}

TEST_F(RunLogWriterTest, TheSampleQuestionIsCutTo127Characters)
{
    // 200 characters of question text: the sample is "長い / " (5 characters) plus 122 x, 127 in
    // all.
    AddQuestion(104, QString(200, u'x'), QStringLiteral("長い"));
    zdb3::DailyLog log(handle, 0, 0);
    log.questions[104] = Counts(1, 0, 0, 0, 1, kStart, 0);
    ASSERT_EQ(Save(log), Outcome::Saved);
    EXPECT_EQ(points.At(0).PendingTotal().LatestQuestion(), QStringLiteral("長い / ") + QString(122, u'x'));
}

// table and event go into the refusing trigger; message is the single text the learner must see.
struct FailureCase
{
    const char *name;
    const char *table;
    const char *event;
    const char *message;
};

// Lets gtest print the case by its name rather than as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The second run, on a new log id in another mode, meets a table that refuses its write.
class RunLogWriterFailureTest : public RunLogWriterTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(RunLogWriterFailureTest, RollsBackEveryRecordAndLeavesThePointsAlone)
{
    // The first save supplies rows, a record and a file for the failed second save to leave alone.
    ASSERT_EQ(Save(FirstRun(0, 0)), Outcome::Saved);
    const QStringList rowsBefore = Dump();
    const QByteArray recordBefore = Record();
    const QByteArray fileBefore = ReadFile(IrankPath());
    ASSERT_FALSE(fileBefore.isEmpty());
    const FailureCase &c = GetParam();
    // RAISE(ABORT) makes the chosen statement fail on that table, so SaveRun meets the failure at
    // that step.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(QLatin1String(c.event), QLatin1String(c.table)));

    // The new did and lid 1 and mode 3 send the save down the INSERT paths for a new log id and a
    // new set log.
    EXPECT_EQ(Save(FirstRun(1, 1), 3), Outcome::RolledBack);
    EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Dump(), rowsBefore);
    EXPECT_EQ(Record(), recordBefore);
    EXPECT_EQ(ReadFile(IrankPath()), fileBefore);
}

// element_log appears twice: its INSERT for a new set log and its UPDATE of the set's totals are
// separate steps.
INSTANTIATE_TEST_SUITE_P(
    EachStep, RunLogWriterFailureTest,
    ::testing::Values(FailureCase{"LogId", "log_id", "INSERT", "履歴IDを設定できませんでした"},
                      FailureCase{"NewSetLog", "element_log", "INSERT", "問題集履歴を追加できませんでした"},
                      FailureCase{"MemoryRate", "memory_rate", "UPDATE", "データベースの書き込みに失敗しました。"},
                      FailureCase{"Run", "daily_log", "INSERT", "学習回毎の履歴を保存できませんでした"},
                      FailureCase{"RunQuestion", "daily_question_log", "INSERT", "学習回毎の履歴を保存できませんでした"},
                      FailureCase{"SetTotals", "element_log", "UPDATE", "データベースの書き込みに失敗しました。"},
                      FailureCase{"QuestionHistory", "question_log", "INSERT", "問題毎履歴を保存できませんでした"},
                      FailureCase{"LoopedQuestions", "looped_questions", "INSERT", "学習済み問題を追加できませんでした"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RunLogWriterTest, AFailedCommitRollsBackAndLeavesThePointsAlone)
{
    // A reader in the middle of a query keeps the file from being committed to.
    sqliteplus::Connection reader;
    // A second connection keeps a read open, so the writer's commit cannot take the lock; the 20
    // ms busy timeout keeps that wait short.
    reader.Open(dir.filePath(QStringLiteral("model.zeldb7")));
    sqliteplus::CursorPtr reading = sqliteplus::NewStatement(reader)->Query(QStringLiteral("SELECT qid FROM question"));
    ASSERT_TRUE(reading->Next());
    sqlite3_busy_timeout(connection.Handle(), 20);

    EXPECT_EQ(Save(FirstRun(0, 0)), Outcome::RolledBack);
    EXPECT_EQ(messages.shown, QStringList{kCannotWrite});
    // Ends the read so that the retry below can commit.
    reading.reset();
    EXPECT_TRUE(Dump().isEmpty());
    EXPECT_EQ(points.Count(), 0);
    EXPECT_FALSE(QFile::exists(IrankPath()));

    // Succeeding now shows the failed save left no transaction open on the connection.
    EXPECT_EQ(Save(FirstRun(0, 0)), Outcome::Saved) << "nothing was left open";
    EXPECT_EQ(Dump(), kFirstRunRows);
}

TEST_F(RunLogWriterTest, AFullDiskRecordsNothingAndSaysTheDiskMayBeFull)
{
    ASSERT_EQ(Save(FirstRun(0, 0)), Outcome::Saved);
    const QStringList rowsBefore = Dump();
    const QByteArray recordBefore = Record();
    const QByteArray fileBefore = ReadFile(IrankPath());
    messages.shown.clear();
    // Starts as Saved so the check below fails unless the save really reports RolledBack.
    Outcome outcome = Outcome::Saved;
    {
        FullDisk disk;
        outcome = Save(FirstRun(1, 1), 3);
    }
    EXPECT_EQ(outcome, Outcome::RolledBack);
    // The full disk is met at the first write, the log_id step, and that step's message gains the
    // note about disk space or a read-only file.
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("履歴IDを設定できませんでした\n"
                                                         "ディスクの空き容量が足りないか、"
                                                         "データベースファイルが読み取り専用になっている可能性があります。")});
    EXPECT_EQ(Dump(), rowsBefore);
    EXPECT_EQ(Record(), recordBefore);
    EXPECT_EQ(ReadFile(IrankPath()), fileBefore);
}

TEST_F(RunLogWriterTest, ATransactionThatCannotBeginWritesNothing)
{
    // With a transaction already open, the writer's BEGIN fails and SaveRun returns NotStarted
    // before writing anything.
    Exec(QStringLiteral("BEGIN TRANSACTION")); // one already open on the connection

    EXPECT_EQ(Save(FirstRun(0, 0)), Outcome::NotStarted);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("更新を開始できませんでした")});
    EXPECT_TRUE(Dump().isEmpty());
    EXPECT_EQ(points.Count(), 0);
    EXPECT_FALSE(QFile::exists(IrankPath()));
    // Closes the transaction this test opened.
    Exec(QStringLiteral("ROLLBACK"));
}

TEST_F(RunLogWriterTest, GetPointInfoAddsTheLearnersRecordOnce)
{
    // GetPointInfo returns the named record, appending one only when it is absent; the address
    // checks show the returned references are the entries held in points.
    points.AddRecord(QStringLiteral("taro"));
    PointInfo &first = RunLogWriter::GetPointInfo(points, QStringLiteral("hanako"));
    EXPECT_EQ(first.Name(), QStringLiteral("hanako"));
    EXPECT_EQ(points.Count(), 2);
    EXPECT_EQ(&RunLogWriter::GetPointInfo(points, QStringLiteral("hanako")), &points.At(1));
    EXPECT_EQ(&RunLogWriter::GetPointInfo(points, QStringLiteral("taro")), &points.At(0));
    EXPECT_EQ(points.Count(), 2);
}

} // namespace
