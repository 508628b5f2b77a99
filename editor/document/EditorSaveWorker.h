#pragma once

#include "db/zdb3/Question.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sqliteplus { class Connection; }

// Writes a question set's rows and edited questions in one transaction, on a thread and a
// connection of its own, while the UI thread goes on painting. While another program holds
// the database's write lock the save waits its turn, trying again for up to its patience
// in all. A save that is refused, cancelled or given up writes nothing, so the document
// that asked keeps its edits for another try.
class EditorSaveWorker
{
public:
    // What is saved, taken from the document as the save starts.
    struct Job
    {
        int sid = 0;
        // The set's rows in order; a negative id is a row that gets a new empty question.
        std::vector<int> rows;
        // The edited questions by row id. What was loaded or set travels with them; what
        // was never read is read on the worker's connection, inside the transaction.
        std::map<int, zdb3::Question> edited;
        // The set's update time becomes now (and its creation time, when it has none).
        bool stampSet = true;
    };

    enum class Outcome {
        Saved,
        NewQuestionFailed, // failedId: the row's negative id
        RowsFailed,
        QuestionFailed, // failedId: the question's qid
        CannotBegin,
        CommitFailed,
        GivenUp, // another program held the lock through the whole patience
        Cancelled,
    };

    struct Result
    {
        Result() = default;
        explicit Result(Outcome ended, int failed = 0) : outcome(ended), failedId(failed) {}

        Outcome outcome = Outcome::Cancelled;
        int failedId = 0;
        // When saved: the rows with the qids the new rows got, and which id became which.
        std::vector<int> rows;
        std::map<int, int> newIds;
    };

    // How far the save has come: while it waits for the lock, for how long; while it
    // writes, done of total places of the set.
    struct Progress
    {
        bool waiting = false;
        qint64 waitedMsec = 0;
        qint64 done = 0;
        qint64 total = 0;
    };
    // False cancels the save.
    using Report = std::function<bool(const Progress &progress)>;

    static constexpr int kReportEveryMsec = 100;
    // A wait for the lock is cut into turns this long, so that a cancel is seen between them.
    static constexpr int kTurnMsec = 500;

    // databasePath is the file of the document's connection.
    EditorSaveWorker(QString databasePath, Job job, int patienceMsec);

    // Runs the job on the worker and meanwhile serves the UI thread's events, all but the
    // user's input, until the save lands. report hears at once and then every
    // kReportEveryMsec how far the save is; a false from it cancels the save, which then
    // rolls back what it began.
    Result Run(const Report &report);

private:
    Result Write();
    // Nothing when another program's lock refused the attempt: nothing was written, and
    // the save tries again while its patience lasts.
    std::optional<Result> TryOnce(sqliteplus::Connection &connection, const sqliteplus::StatementPtr &handle);
    std::optional<Result> WriteInTransaction(const sqliteplus::StatementPtr &handle);
    bool CreateNewRows(const sqliteplus::StatementPtr &handle, Result &result, int &failedId);
    bool SaveEditedQuestions(const sqliteplus::StatementPtr &handle, const Result &result, int &failedQid);
    void StampSet(const sqliteplus::StatementPtr &handle);
    std::optional<Result> Fail(const sqliteplus::StatementPtr &handle, Outcome outcome, int failedId = 0);
    // What is left of the patience, at least a millisecond: every attempt may wait a little.
    qint64 RemainingMsec() const;
    // The longest the next attempt may wait for the lock.
    int TurnMsec() const;
    void NoteWaiting();
    Progress CurrentProgress() const;

    QString databasePath_;
    Job job_;
    int patienceMsec_;
    QElapsedTimer waited_;
    Result result_;

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waiting_{false};
    std::atomic<qint64> waitedMsec_{0};
    std::atomic<qint64> done_{0};
    std::atomic<qint64> total_{0};
};
