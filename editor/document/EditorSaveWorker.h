#pragma once

#include "db/zdb3/Question.h"
#include "db/PatientWork.h"
#include "editor/document/SetRowsMerge.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

class TransactionRunner;
namespace sqliteplus { class Connection; }

// Writes a question set's rows and edited questions in one transaction, on a thread and a
// connection of its own, while the UI thread goes on painting. While another program holds
// the database the save waits its turn, trying again for up to its patience in all. A save
// that is refused, cancelled or given up writes nothing, so the document that asked keeps
// its edits for another try.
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
        // The stored rows as the document last read or wrote them. With them, what another
        // program changed in the set since is merged into the rows (SetRowsMerge) rather
        // than undone.
        std::optional<std::vector<int>> readRows;
    };

    enum class Outcome {
        Saved,
        NewQuestionFailed, // failedId: the row's negative id
        RowsFailed,
        QuestionFailed, // failedId: the question's qid
        CannotBegin,
        CommitFailed,
        GivenUp, // another program held the database through the whole patience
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
        // What another program had changed in the set, as merged into the rows.
        int leftInTrash = 0;
        int editedInTrash = 0;
        int addedByOthers = 0;
    };

    // While it waits for the lock, for how long; while it writes, done of total places of
    // the set.
    using Progress = PatientWork::Progress;
    // False cancels the save.
    using Report = PatientWork::Report;

    // databasePath is the file of the document's connection.
    EditorSaveWorker(QString databasePath, Job job, int patienceMsec);

    // Runs the job on the worker and meanwhile serves the UI thread's events, all but the
    // user's input, until the save lands. report hears at once and then every
    // kReportEveryMsec how far the save is; a false from it cancels the save, which then
    // rolls back what it began.
    Result Run(const Report &report);

private:
    Result Write();
    // The save's result from how its work came out: saved once its transaction committed,
    // whatever the person asked meanwhile; else failed, unless the lock or the person
    // stopped it first.
    static Result Ended(PatientWork::Outcome outcome, Result failed, Result saved);
    // The body of the transaction: false, with failed set, gives it up.
    bool WriteInTransaction(const sqliteplus::StatementPtr &handle, Result &result, std::optional<Result> &failed);
    // The rows to write, with what another program changed in the set since the document's
    // read into stored, the rows stored now; false when the trash box cannot be read.
    bool MergeOthersChanges(const sqliteplus::StatementPtr &handle, const std::vector<int> &stored, Result &result);
    bool CreateNewRows(const sqliteplus::StatementPtr &handle, Result &result, int &failedId);
    bool SaveEditedQuestions(const sqliteplus::StatementPtr &handle, const Result &result, int &failedQid);
    void StampSet(const sqliteplus::StatementPtr &handle);

    PatientWork work_;
    Job job_;
    Result result_;
};
