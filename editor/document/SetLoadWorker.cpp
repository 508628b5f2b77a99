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
    if (!work_.Open(connection)) {
        result.outcome = work_.Cancelled() ? Outcome::Cancelled
                                           : work_.LockKeptOut() ? Outcome::GivenUp : Outcome::Failed;
        return result;
    }
    const sqliteplus::StatementPtr handle = sqliteplus::NewStatement(connection);
    std::atomic<qint64> steps{0};
    connection.SetProgressHandler(kStepsPerCount, [this, &steps] {
        work_.SetDone(++steps);
        return work_.Cancelled();
    });
    const bool read = work_.RunRead(connection, [&] { return ReadInSnapshot(handle, result); });
    connection.SetProgressHandler(0, {});
    result.steps = steps;
    if (work_.Cancelled())
        result.outcome = Outcome::Cancelled;
    else if (!read)
        result.outcome = work_.LockKeptOut() ? Outcome::GivenUp : Outcome::Failed;
    return result;
}

bool SetLoadWorker::ReadInSnapshot(const sqliteplus::StatementPtr &handle, Result &result)
{
    if (!request_.slashPath.isEmpty())
        result.sid = zdb3::GetElementIdByPath(handle, zdb3::kRootFolderId, request_.slashPath);
    if (request_.setsOnly) {
        const int type = result.sid > 0 ? zdb3::GetElementType(handle, result.sid) : -1;
        if (type != zdb3::kEditorSectionType && type != zdb3::kProgramSectionType) {
            result.outcome = Outcome::NoSet;
            return true;
        }
    }
    if (request_.openSids.count(result.sid)) {
        result.outcome = Outcome::AlreadyOpen;
        return true;
    }
    if (!zdb3::GetSectionQuestionIds(handle, result.rows, result.sid))
        return false;
    if (result.sid > 0)
        zdb3::GetElementPath(handle, result.setPath, result.sid);
    result.lastRowEmpty = !result.rows.empty() && zdb3::LoadQuestion(handle, result.rows.back()).IsEmpty();
    result.outcome = Outcome::Read;
    return true;
}
