#include "editor/document/EditorSaveWorker.h"

#include "db/SqlRoutines.h"
#include "db/TransactionRunner.h"
#include "db/sqliteplus/Connection.h"
#include "db/sqliteplus/SqliteException.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"
#include "db/zdb3/SectionTrashQueries.h"
#include "editor/document/DatabaseLock.h"
#include "platform/Trace.h"

#include <QDateTime>

#include <algorithm>

EditorSaveWorker::EditorSaveWorker(QString databasePath, Job job, int patienceMsec)
    : work_(std::move(databasePath), patienceMsec), job_(std::move(job))
{
}

EditorSaveWorker::Result EditorSaveWorker::Run(const Report &report)
{
    work_.SetTotal(qint64(job_.rows.size()));
    work_.Run([this] { result_ = Write(); }, report);
    return result_;
}

EditorSaveWorker::Result EditorSaveWorker::Write()
{
    sqliteplus::Connection connection;
    if (!work_.Open(connection))
        return Ended(work_.OutcomeOf(false), Result(Outcome::CannotBegin), Result());
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    // The transaction keeps the pages it changes in memory, up to the connection's spill
    // threshold. The pages it only passes through (the tree above the set's rows) get as
    // much room, or the changed ones push them out and every row reads them again from
    // the file: ten times the time for a set of a million rows.
    ExecuteSql(handle, QStringLiteral("PRAGMA cache_size = -%1").arg(sqliteplus::Connection::kSpillThresholdBytes / 1024));

    Result result;
    std::optional<Result> failed;
    TransactionRunner runner(handle);
    // The quick finder's queries take DatabaseLock too, so a save never waits at its commit
    // for one of them.
    Trace("DoFileSave() : entering critical-section\n");
    const TransactionOutcome outcome = work_.RunTransaction(
        connection, runner,
        [&] {
            Trace("DoFileSave() : entered critical-section\n");
            result = Result();
            failed.reset();
            return WriteInTransaction(handle, result, failed);
        },
        &DatabaseLock());
    // Not saved: the body gave up, or else the commit failed.
    return Ended(work_.OutcomeOf(outcome), failed ? *failed : Result(Outcome::CommitFailed), std::move(result));
}

EditorSaveWorker::Result EditorSaveWorker::Ended(PatientWork::Outcome outcome, Result failed, Result saved)
{
    switch (outcome) {
    case PatientWork::Outcome::Done:
        saved.outcome = Outcome::Saved;
        return saved;
    case PatientWork::Outcome::Failed: break;
    case PatientWork::Outcome::GivenUp: return Result(Outcome::GivenUp);
    case PatientWork::Outcome::Cancelled: return Result(Outcome::Cancelled);
    }
    return failed;
}

// The new rows get their questions and the edits are written under the final ids, but the
// document takes those ids only once the commit has succeeded: after a failure its negative
// ids and edited questions stay as they were, ready for another try.
bool EditorSaveWorker::WriteInTransaction(const sqliteplus::StatementPtr &handle, Result &result,
                                          std::optional<Result> &failed)
{
    const auto fail = [&failed](Outcome outcome, int failedId = 0) {
        failed = Result(outcome, failedId);
        return false;
    };
    try {
        // Read once: what another program changed is found in them, and the set's rows are
        // written only where they differ from them.
        zdb3::SectionRows stored;
        if (!zdb3::ReadSectionRows(handle, job_.sid, stored) || !MergeOthersChanges(handle, stored.qids, result))
            return fail(Outcome::RowsFailed);
        int failedId = 0;
        if (!CreateNewRows(handle, result, failedId))
            return fail(Outcome::NewQuestionFailed, failedId);
        const auto progress = [this](qint64 done, qint64 total) {
            work_.SetDone(done, total);
            return !work_.Cancelled();
        };
        if (!zdb3::LoadSection(handle, job_.sid).SetQuestions(result.rows, stored, progress))
            return fail(Outcome::RowsFailed);
        work_.SetDone(qint64(result.rows.size()));
        if (!SaveEditedQuestions(handle, result, failedId))
            return fail(Outcome::QuestionFailed, failedId);
        if (job_.stampSet)
            StampSet(handle);
    } catch (const QString &) {
        // A model row that could not read itself: the save stops as a failed row write.
        return fail(Outcome::RowsFailed);
    } catch (const std::exception &e) {
        TraceSqliteException(e);
        return fail(Outcome::RowsFailed);
    }
    return !work_.Cancelled() || fail(Outcome::Cancelled);
}

bool EditorSaveWorker::MergeOthersChanges(const sqliteplus::StatementPtr &handle, const std::vector<int> &stored,
                                          Result &result)
{
    if (!job_.readRows) {
        result.rows = job_.rows;
        return true;
    }
    // The document's rows are questions: a row without one is no question to merge.
    if (std::find(stored.begin(), stored.end(), zdb3::kNoQuestion) != stored.end())
        return false;
    std::vector<int> trashed;
    // The rows as read are the rows stored nearly always: the trash box is then not read.
    if (stored != *job_.readRows && !zdb3::GetTrashedQuestionIds(handle, trashed, job_.sid))
        return false;
    SetRowsMerge::Merged merged = SetRowsMerge::Merge(*job_.readRows, stored, trashed, job_.rows,
                                                      [this](int id) { return job_.edited.count(id) > 0; });
    result.rows = std::move(merged.rows);
    result.leftInTrash = merged.leftInTrash;
    result.editedInTrash = merged.editedInTrash;
    result.addedByOthers = merged.addedByOthers;
    return true;
}

bool EditorSaveWorker::CreateNewRows(const sqliteplus::StatementPtr &handle, Result &result, int &failedId)
{
    for (int &id : result.rows) {
        if (id >= 0)
            continue;
        const int qid = zdb3::CreateEmptyQuestion(handle);
        if (qid < 0) {
            failedId = id;
            return false;
        }
        Trace(QStringLiteral("added user-question : %1 -> %2\n").arg(id).arg(qid));
        result.newIds[id] = qid;
        id = qid;
    }
    return true;
}

bool EditorSaveWorker::SaveEditedQuestions(const sqliteplus::StatementPtr &handle, const Result &result,
                                           int &failedQid)
{
    std::map<int, const zdb3::Question *> byQid;
    for (const auto &[id, question] : job_.edited) {
        const auto renamed = result.newIds.find(id);
        if (id < 0 && renamed == result.newIds.end())
            continue; // an edit of a row that is no longer in the set
        byQid[id < 0 ? renamed->second : id] = &question;
    }
    for (const auto &[qid, question] : byQid) {
        zdb3::Question row(*question, handle);
        row.SetQid(qid);
        if (!row.Save()) {
            failedQid = qid;
            return false;
        }
        Trace(QStringLiteral("saved question : %1\n").arg(qid));
    }
    return true;
}

// Whether the row could be saved is not looked at: the set's times are no part of the edits.
void EditorSaveWorker::StampSet(const sqliteplus::StatementPtr &handle)
{
    zdb3::ElementInfo info = zdb3::LoadElementInfo(handle, job_.sid);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    info.SetUtime(now);
    if (info.GetCtime() == 0)
        info.SetCtime(now);
    info.Save();
}
