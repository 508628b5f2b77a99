/*
 * Writes a finished run's records, all or none, inside one savepoint, and then adds the run's
 * share to the point statistics. SaveRun wraps SaveRecords, which runs WriteRecords in a
 * transaction of its own. WriteRecords rebuilds the log on this writer's statement under its
 * landing ids, then calls SaveRunLogs, whose steps stop at the first failure through Fail. Fail
 * records lastFailure_ and shows the message. savedRun_ holds the run's point share only after a
 * successful write, and AddSavedRunToPointStatistics uses it up, so a caller with its own
 * transaction calls that only after committing.
 */
#include "study/RunLogWriter.h"

#include "db/PointInfoFile.h"
#include "db/SavepointGuard.h"
#include "db/SqlRoutines.h"
#include "db/StringUtils.h"
#include "db/TransactionRunner.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/ElementLog.h"
#include "db/zdb3/ElementLogQueries.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"
#include "db/zdb3/MemoryRate.h"
#include "db/zdb3/Question.h"
#include "db/zdb3/QuestionLog.h"
#include "db/QidQueue.h"
#include "platform/RunMessagePort.h"
#include "platform/Trace.h"

namespace {

const QString kCannotBegin = QStringLiteral("更新を開始できませんでした");
const QString kCannotWrite = QStringLiteral("データベースの書き込みに失敗しました。");
const QString kCannotSetLogId = QStringLiteral("履歴IDを設定できませんでした");
const QString kCannotAddSetLog = QStringLiteral("問題集履歴を追加できませんでした");
const QString kCannotSaveRun = QStringLiteral("学習回毎の履歴を保存できませんでした");
const QString kCannotSaveQuestionLog = QStringLiteral("問題毎履歴を保存できませんでした");
const QString kCannotAddLooped = QStringLiteral("学習済み問題を追加できませんでした");
const QString kDiskMayBeFull =
    QStringLiteral("ディスクの空き容量が足りないか、データベースファイルが読み取り専用になっている可能性があります。");

// A question counts as done in the current pass when it was answered right at the first
// try or went through a review round; one answered wrong and never reviewed stays out.
bool IsDoneInPass(const zdb3::DailyQuestionLog &counts)
{
    // With nc1 0, ni1 1, nc2 0 and ni2 1 the question still counts, because a review round was
    // taken even though it was answered wrong.
    return counts.nc1 > 0 || counts.nc2 + counts.ni2 > 0;
}

} // namespace

RunLogWriter::RunLogWriter(sqliteplus::StatementPtr handle, const StudyContext &context, RunMessageSink &messages,
                           RandomSource &random, PointStatistics points)
    : handle_(std::move(handle))
    , context_(context)
    , messages_(messages)
    , random_(random)
    , points_(std::move(points))
{
}

RunLogWriter::Outcome RunLogWriter::SaveRun(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now)
{
    // The statistics are added whatever the outcome: savedRun_ is set only when the commit went
    // through, so a failed or empty run adds nothing.
    const Outcome outcome = SaveRecords(log, points, keystrokes, now);
    AddSavedRunToPointStatistics();
    return outcome;
}

RunLogWriter::Outcome RunLogWriter::SaveRecords(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now)
{
    savedRun_.reset();
    lastFailure_ = FailureKind::Other;
    // A run without questions writes nothing and opens no transaction.
    if (log.questions.empty())
        return Outcome::Saved;
    TransactionRunner transaction(handle_);
    bool begun = false;
    Outcome written = Outcome::Saved;
    // begun tells whether the body ran at all, which separates a transaction that never began from
    // one that was rolled back.
    const TransactionOutcome outcome = transaction.RunOnce([&] {
        begun = true;
        written = WriteRecords(log, points, keystrokes, now);
        if (written == Outcome::Saved)
            return true;
        // The kind that Fail recorded is passed to the runner before the body refuses.
        transaction.NoteFailure(lastFailure_);
        return false;
    });
    if (outcome == TransactionOutcome::Committed)
        return Outcome::Saved;
    savedRun_.reset();
    // The body never ran, so nothing was written and no message was shown yet; a taken lock is
    // kept apart from every other cause.
    if (!begun) {
        lastFailure_ = outcome == TransactionOutcome::LockTaken ? FailureKind::Lock : FailureKind::Other;
        messages_.ShowError(kCannotBegin);
        return Outcome::NotStarted;
    }
    // A refused commit has said nothing yet; a refused record has shown its message.
    if (written == Outcome::Saved) {
        // A failed commit is classed in this order: a taken lock first, then a failed write, and
        // anything else last.
        lastFailure_ = outcome == TransactionOutcome::LockTaken ? FailureKind::Lock
            : transaction.FailureWasWriting()                   ? FailureKind::Writing
                                                                : FailureKind::Other;
        messages_.ShowError(kCannotWrite);
    }
    return Outcome::RolledBack;
}

RunLogWriter::Outcome RunLogWriter::WriteRecords(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now)
{
    // Reset first, so that a failure leaves no point share from an earlier run behind.
    savedRun_.reset();
    lastFailure_ = FailureKind::Other;
    if (log.questions.empty())
        return Outcome::Saved;
    SavepointGuard savepoint(handle_, QStringLiteral("run_records"));
    if (!savepoint.IsSet()) {
        Fail(kCannotWrite);
        return Outcome::RolledBack;
    }
    // From here on every step uses the ids the run lands under, not the ids it started with.
    zdb3::DailyLog record = RecordOf(log, keystrokes);
    PointStat pointsOfRun;
    if (!SaveRunLogs(record, points, now, pointsOfRun))
        return Outcome::RolledBack;
    if (!savepoint.Release()) {
        Fail(kCannotWrite);
        return Outcome::RolledBack;
    }
    savedRun_ = pointsOfRun;
    return Outcome::Saved;
}

// The records go through this writer's statement, whatever statement the log came with.
zdb3::DailyLog RunLogWriter::RecordOf(const zdb3::DailyLog &log, int keystrokes) const
{
    // The landing ids are looked up inside the caller's savepoint, so the lookup and the writes
    // see the same database.
    zdb3::DailyLog record(handle_, LandingRunId(log.GetDid()), LandingLogId(log.GetLid()));
    record.StartTime = log.StartTime;
    record.EndTime = log.EndTime;
    record.Strokes = keystrokes;
    record.Token = log.Token;
    record.questions = log.questions;
    return record;
}

// Unlike RecordOf, this keeps the log's own ids, does no lookup and writes nothing; MakePointStat
// still draws its sample question from random_.
PointStat RunLogWriter::PointsOfRun(const zdb3::DailyLog &log, int points)
{
    zdb3::DailyLog record(handle_, log.GetDid(), log.GetLid());
    record.StartTime = log.StartTime;
    record.EndTime = log.EndTime;
    record.questions = log.questions;
    return MakePointStat(record, points);
}

// A negative lid passes through. Otherwise the log id already stored for this learner, set and
// mode wins; failing that, lid is kept unless it is taken, in which case NextLogId's id is used.
int RunLogWriter::LandingLogId(int lid) const
{
    if (lid < 0)
        return lid;
    const int found = zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
    if (found >= 0)
        return found;
    return zdb3::HasLogId(handle_, lid) ? zdb3::NextLogId(handle_) : lid;
}

int RunLogWriter::LandingRunId(int did) const
{
    // For example, a did of 12 that some run already uses gets NextRunId's id, while a negative
    // did or an unused one is kept.
    if (did < 0 || zdb3::CountRunsWithId(handle_, did) == 0)
        return did;
    return zdb3::NextRunId(handle_);
}

void RunLogWriter::AddSavedRunToPointStatistics()
{
    // Reset in every case, so a second call adds nothing.
    if (savedRun_)
        AddToPointStatistics(*savedRun_);
    savedRun_.reset();
}

PointInfo &RunLogWriter::GetPointInfo(PointInfoFile &file, const QString &userName)
{
    const int index = file.Find(userName);
    // A learner without a record gets one added, and the new index is used.
    return file.At(index >= 0 ? index : file.AddRecord(userName));
}

bool RunLogWriter::SaveRunLogs(zdb3::DailyLog &record, int points, qint64 now, PointStat &pointsOfRun)
{
    // The order matters: the log id and its empty set log exist before SaveSetTotals loads that
    // set log, and the memory rates fill ext1 and ext2 before SaveRunCounts saves the record.
    if (!SaveNewLogId(record.GetLid()))
        return false;
    if (!SaveMemoryRates(record, now))
        return false;
    if (!SaveRunCounts(record))
        return false;
    if (!SaveSetTotals(record))
        return false;
    if (!SaveQuestionLogs(record))
        return false;
    if (!SaveLoopedQuestions(record))
        return false;
    // Built only after every write has succeeded.
    pointsOfRun = MakePointStat(record, points);
    return true;
}

bool RunLogWriter::SaveNewLogId(int lid)
{
    // An existing log id is left as it is; only a new one gets its id row and an empty set log.
    if (zdb3::HasLogId(handle_, lid))
        return true;
    if (!zdb3::InsertLogId(handle_, lid, context_.uid, context_.sid, context_.mid))
        return Fail(kCannotSetLogId);
    if (!zdb3::InsertEmptyElementLog(handle_, lid))
        return Fail(kCannotAddSetLog);
    return true;
}

bool RunLogWriter::SaveMemoryRates(zdb3::DailyLog &record, qint64 now)
{
    for (auto &[qid, counts] : record.questions) {
        zdb3::MemoryRate rate(handle_, qid, context_.uid, now);
        rate.Load(); // a question never answered keeps the zero state
        // The right answers of both rounds go in as one total, and the wrong answers as another.
        rate.Update(context_.mid, counts.nc1 + counts.nc2, counts.ni1 + counts.ni2);
        if (!rate.Save())
            return Fail(kCannotWrite);
        // The new level and rate are stored in the record's counts, which SaveRunCounts saves
        // next.
        counts.ext1 = rate.GetLevel();
        counts.ext2 = rate.GetRate();
    }
    return true;
}

bool RunLogWriter::SaveRunCounts(const zdb3::DailyLog &record)
{
    // record.Save may throw a QString; it is traced and then handled like a false return.
    try {
        if (record.Save())
            return true;
    } catch (const QString &error) { // a run without its ids
        TraceErrorPrintf("SaveRunLogs() : %s\n", qPrintable(error));
    }
    return Fail(kCannotSaveRun);
}

bool RunLogWriter::SaveSetTotals(const zdb3::DailyLog &record)
{
    zdb3::ElementLog setLog = zdb3::LoadElementLog(handle_, record.GetLid());
    // The first reply date is set only while it is zero. The chain stops at the first setter that
    // fails. Reply seconds are summed as a double and truncated, so 100 plus 12.7 gives 112.
    const bool saved = (setLog.GetFirstReplyDate() != 0 || setLog.SetFirstReplyDate(record.StartTime))
        && setLog.SetRunCount(setLog.GetRunCount() + 1)
        && setLog.SetTotalReplySec(qint64(double(setLog.GetTotalReplySec()) + record.GetTotalReplySec()))
        && setLog.SetTotalStrokes(setLog.GetTotalStrokes() + record.Strokes);
    // Gives true, or shows the message and gives false.
    return saved || Fail(kCannotWrite);
}

bool RunLogWriter::SaveQuestionLogs(const zdb3::DailyLog &record)
{
    for (const auto &[qid, counts] : record.questions) {
        zdb3::QuestionLog history = zdb3::LoadQuestionLog(handle_, qid, context_.uid, context_.mid);
        history.Load(); // a question never answered in this mode starts at zero
        history.nc1 += counts.nc1;
        history.ni1 += counts.ni1;
        history.nc2 += counts.nc2;
        history.ni2 += counts.ni2;
        // The counts and reply seconds add up, while the two times are replaced by the run's.
        history.LastStudyTime = counts.LastStudyTime;
        history.LastMistakeTimeOnFirstReply = counts.LastMistakeTimeOnFirstReply;
        history.ReplySec += counts.ReplySec;
        if (!history.Save())
            return Fail(kCannotSaveQuestionLog);
    }
    return true;
}

bool RunLogWriter::SaveLoopedQuestions(const zdb3::DailyLog &record)
{
    for (const auto &[qid, counts] : record.questions) {
        // Only questions done in the pass are inserted.
        if (IsDoneInPass(counts)
            && !zdb3::InsertLoopedQuestion(handle_, record.GetLid(), qid))
            return Fail(kCannotAddLooped);
    }
    return true;
}

PointStat RunLogWriter::MakePointStat(const zdb3::DailyLog &record, int points)
{
    PointStat run;
    run.SetCorrect(record.GetTotalCorrect());
    run.SetIncorrect(record.GetTotalIncorrect());
    run.SetPoints(points);
    run.SetLatestTime(record.EndTime);
    // The first time and the latest time both get the run's end time.
    run.SetFirstTime(record.EndTime);
    // The reply seconds are truncated to an int.
    run.SetSeconds(int(record.GetTotalReplySec()));
    QString setPath;
    // setPath stays empty when the set has no path.
    zdb3::GetElementPath(handle_, setPath, context_.sid); // a set without a path sends none
    run.SetLatestSet(setPath);
    run.SetLatestQuestion(SampleQuestionText(record));
    return run;
}

// One question of the run, chosen at random: its first answer, " / ", and its first two
// question texts run together, without part-of-speech tags.
QString RunLogWriter::SampleQuestionText(const zdb3::DailyLog &record)
{
    std::vector<int> qids;
    record.GetStudiedQuestions(qids);
    // Draws from random_, so PointsOfRun with the same source state picks the same question. The
    // two question texts are joined with no separator.
    const zdb3::Question question(handle_, QidQueue(qids).PopRandom(random_));
    QString text = question.GetAnswer(0) + QStringLiteral(" / ") + question.GetQuestion(0) + question.GetQuestion(1);
    StripPartOfSpeechTags(text);
    return text;
}

void RunLogWriter::AddToPointStatistics(const PointStat &pointsOfRun)
{
    // The run is added in memory first; if the file cannot be saved, that is only traced and is
    // not reported as a failure.
    GetPointInfo(points_.file, points_.userName).AddRun(pointsOfRun);
    // The records are committed by now; the run stays in the statistics in memory and
    // reaches the file with its next save.
    if (!points_.file.Save(points_.filePath))
        TraceErrorPrintf("SaveRunLogs() : cannot save %s\n", qPrintable(points_.filePath));
}

bool RunLogWriter::Fail(const QString &message)
{
    // The kind is recorded before the message is shown, so SaveRecords can hand it to the
    // transaction runner.
    lastFailure_ = LastFailureKind(handle_);
    // A step that could not write its file says so beside what it could not record.
    messages_.ShowError(LastFailureWasWriting(handle_) ? message + u'\n' + kDiskMayBeFull : message);
    // Always false, so that a step can end with return Fail(...).
    return false;
}
