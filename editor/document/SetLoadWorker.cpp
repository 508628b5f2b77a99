/*
 * Run hands Read to PatientWork and returns what Read left in result_. Read opens a connection of
 * its own, ReadCounted counts statement steps through a progress handler while work_.RunRead runs
 * the read, and PatientWork's outcome is then mapped onto the worker's own. ReadInSnapshot
 * resolves a slash path, checks the element type and the open sets, then reads the rows, the set's
 * path and whether the last row's question is empty.
 */
#include "editor/document/SetLoadWorker.h"

#include "db/SqlRoutines.h"
#include "db/sqliteplus/Connection.h"
#include "db/zdb3/ElementTree.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/RowLoading.h"

#include <atomic>

SetLoadWorker::SetLoadWorker(QString databasePath, Request request, int patienceMsec)
    : work_(std::move(databasePath), patienceMsec), request_(std::move(request))
{
}

SetLoadWorker::Result SetLoadWorker::Run(const PatientWork::Report &report)
{
    work_.Run([this] { result_ = Read(); }, report);
    return result_;
}

SetLoadWorker::Result SetLoadWorker::Read()
{
    Result result;
    result.sid = request_.sid;
    sqliteplus::Connection connection;
    // When opening fails the read is skipped, and OutcomeOf gets false.
    const bool read = work_.Open(connection) && ReadCounted(connection, result);
    switch (work_.OutcomeOf(read)) {
    // Done keeps the outcome ReadInSnapshot set, or Cancelled, the default, when it set none.
    case PatientWork::Outcome::Done: break;
    case PatientWork::Outcome::Failed: result.outcome = Outcome::Failed; break;
    case PatientWork::Outcome::GivenUp: result.outcome = Outcome::GivenUp; break;
    case PatientWork::Outcome::Cancelled: result.outcome = Outcome::Cancelled; break;
    }
    return result;
}

bool SetLoadWorker::ReadCounted(sqliteplus::Connection &connection, Result &result)
{
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    std::atomic<qint64> steps{0};
    // Every kStepsPerCount statement steps the handler adds one to the count, reports it as done,
    // and returns whether the work was cancelled.
    connection.SetProgressHandler(kStepsPerCount, [this, &steps] {
        work_.SetDone(++steps);
        return work_.Cancelled();
    });
    const bool read = work_.RunRead(connection, [&] { return ReadInSnapshot(handle, result); });
    // The handler holds the local count by reference, so it is removed before that count goes out
    // of scope.
    connection.SetProgressHandler(0, {});
    result.steps = steps;
    return read;
}

bool SetLoadWorker::ReadInSnapshot(const sqliteplus::StatementPtr &handle, Result &result)
{
    if (!request_.slashPath.isEmpty())
        result.sid = zdb3::GetElementIdByPath(handle, zdb3::kRootFolderId, request_.slashPath);
    if (request_.setsOnly) {
        // An id of 0 or below reads as type -1, which is no set.
        const int type = result.sid > 0 ? zdb3::GetElementType(handle, result.sid) : -1;
        if (type != zdb3::kEditorSectionType && type != zdb3::kProgramSectionType) {
            result.outcome = Outcome::NoSet;
            return true;
        }
    }
    // Checked after the path lookup, so a set named by its path is caught too.
    if (request_.openSids.count(result.sid)) {
        result.outcome = Outcome::AlreadyOpen;
        return true;
    }
    if (!zdb3::GetSectionQuestionIds(handle, result.rows, result.sid))
        return false;
    if (result.sid > 0)
        zdb3::GetElementPath(handle, result.setPath, result.sid);
    // Only the last row's question is loaded, and only when there are rows.
    result.lastRowEmpty = !result.rows.empty() && zdb3::LoadQuestion(handle, result.rows.back()).IsEmpty();
    result.outcome = Outcome::Read;
    return true;
}
