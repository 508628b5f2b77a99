#pragma once

#include "db/PointStat.h"
#include "db/SqlRoutines.h"
#include "db/sqliteplus/Statement.h"
#include "db/StudyContext.h"

#include <QString>

#include <optional>

class PointInfo;
class PointInfoFile;
class RandomSource;
class RunMessageSink;

namespace zdb3 { class DailyLog; }

// Turns a finished run into the learner's lasting records: the log id and the set log,
// each question's memory rate, the run and its per-question counts, the set log totals,
// each question's history, the questions done in the current pass, and the run's share of
// the internet-ranking point statistics.
//
// The records are written all together or not at all: in a transaction of the writer's
// own, or in a savepoint of the caller's. The point statistics (in memory and in their
// file) cannot be rolled back, so they change only once the records have been committed.
class RunLogWriter
{
public:
    // The application's point statistics and the two settings that name the learner's
    // record ("user-name") and the file ("irank-datafile-path").
    struct PointStatistics
    {
        PointInfoFile &file;
        QString userName;
        QString filePath;
    };

    enum class Outcome {
        // Everything written, or nothing to write (a run without questions).
        Saved,
        // The transaction could not begin; nothing was written.
        NotStarted,
        // A write or the commit failed; everything was rolled back.
        RolledBack,
    };

    // handle is a statement of the application's connection. The context names the
    // learner, set and mode of the run; random picks the run's sample question for the
    // ranking. Messages and the random source must outlive the writer.
    RunLogWriter(sqliteplus::StatementPtr handle, const StudyContext &context, RunMessageSink &messages,
                 RandomSource &random, PointStatistics points);

    // Writes the records of the run in log (its run id, log id, times and question
    // counts), with the run's points and keystrokes, in a transaction of its own; now is
    // the moment the memory rates refer to. Every failure shows its message.
    Outcome SaveRun(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now);

    // The records alone inside the caller's transaction, all or none of them: Saved, or
    // RolledBack with its message shown. They leave the point statistics untouched: once
    // the caller has committed, it adds the run's share with AddSavedRunToPointStatistics
    // on the thread the point statistics belong to. The run lands under its own ids unless
    // another run took them since it started, or its learner, set and mode found their log
    // id meanwhile: a run that waited for the database may land after runs that started
    // later.
    Outcome WriteRecords(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now);
    void AddSavedRunToPointStatistics();
    // What the run written by the last WriteRecords adds to the point statistics; none
    // after a failure or for a run without questions.
    const std::optional<PointStat> &SavedRun() const { return savedRun_; }
    // What a run written before adds to the point statistics, read without writing: the
    // same figures its landing gave, for the same random source.
    PointStat PointsOfRun(const zdb3::DailyLog &log, int points);
    // Why the last refusal came: another program holding the lock (the records may be
    // written once it lets go, and the message tells the learner nothing), a file that
    // could not be written (they may be written once it can), or anything else.
    FailureKind LastFailure() const { return lastFailure_; }

    // The learner's record of the point statistics, added when the learner has none yet.
    static PointInfo &GetPointInfo(PointInfoFile &file, const QString &userName);

private:
    Outcome SaveRecords(const zdb3::DailyLog &log, int points, int keystrokes, qint64 now);
    zdb3::DailyLog RecordOf(const zdb3::DailyLog &log, int keystrokes) const;
    // Inside the transaction. False after the first failure, its message shown. Fills
    // pointsOfRun with what the run adds to the point statistics.
    bool SaveRunLogs(zdb3::DailyLog &record, int points, qint64 now, PointStat &pointsOfRun);
    int LandingLogId(int lid) const;
    int LandingRunId(int did) const;
    bool SaveNewLogId(int lid);
    bool SaveMemoryRates(zdb3::DailyLog &record, qint64 now);
    bool SaveRunCounts(const zdb3::DailyLog &record);
    bool SaveSetTotals(const zdb3::DailyLog &record);
    bool SaveQuestionLogs(const zdb3::DailyLog &record);
    bool SaveLoopedQuestions(const zdb3::DailyLog &record);
    PointStat MakePointStat(const zdb3::DailyLog &record, int points);
    QString SampleQuestionText(const zdb3::DailyLog &record);
    void AddToPointStatistics(const PointStat &pointsOfRun);
    bool Fail(const QString &message);

    sqliteplus::StatementPtr handle_;
    StudyContext context_;
    RunMessageSink &messages_;
    RandomSource &random_;
    PointStatistics points_;
    std::optional<PointStat> savedRun_;
    FailureKind lastFailure_ = FailureKind::Other;
};
