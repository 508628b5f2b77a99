#include "study/FinishedRunLanding.h"

#include "db/SqlRoutines.h"
#include "db/zdb3/DailyLog.h"
#include "db/zdb3/DailyLogQueries.h"
#include "db/zdb3/Section.h"
#include "db/zdb3/SectionTrashQueries.h"
#include "db/zdb3/SmartLearningSection.h"
#include "study/result/SmartListAddition.h"

namespace {

const QString kCannotBegin = QStringLiteral("更新を開始できませんでした");
const QString kCannotWrite = QStringLiteral("データベースの書き込みに失敗しました。");

RunLogWriter::PointStatistics OfLearner(const RunLogWriter::PointStatistics &points, const QString &userName)
{
    return {points.file, userName, points.filePath};
}

} // namespace

FinishedRunLanding::FinishedRunLanding(sqliteplus::StatementPtr handle, const FinishedRun &run,
                                       const RunLogWriter::PointStatistics &points)
    : handle_(std::move(handle))
    , run_(run)
    , random_(run.drawn)
    , writer_(handle_, run.context, messages_, random_, OfLearner(points, run.userName))
{
}

FinishedRunLanding::Outcome FinishedRunLanding::Land()
{
    messages_.texts.clear();
    notice_.clear();
    committed_ = false;
    if (!BeginTransaction(handle_)) {
        if (LastFailureWasBusy(handle_))
            return Outcome::LockTaken;
        messages_.ShowError(kCannotBegin);
        return Outcome::NotSaved;
    }
    if (LandedBefore()) {
        RollbackTransaction(handle_);
        return Outcome::Saved;
    }
    MoveToTrash();
    AddToSmartList();
    const Outcome written = WriteRecords();
    if (written == Outcome::LockTaken)
        return GiveUpForLock();
    return Commit(written);
}

void FinishedRunLanding::AddToPointStatistics()
{
    if (committed_)
        writer_.AddSavedRunToPointStatistics();
    committed_ = false;
}

// Only a run with questions has records to carry its token. A run of trash marks alone is
// safe to write twice: a question already in the trash box from this run is left there.
bool FinishedRunLanding::LandedBefore()
{
    return !run_.questions.empty() && zdb3::CountRunsWithToken(handle_, run_.token) > 0;
}

void FinishedRunLanding::MoveToTrash()
{
    int refused = 0;
    for (int qid : run_.trashQids) {
        if (!MoveOneToTrash(qid))
            ++refused;
    }
    if (refused > 0)
        messages_.ShowError(SqlFormatArgs(u"%d 個の問題をゴミ箱に移動できませんでした", refused));
}

// Leaving the set and entering the trash box stand or fall together.
bool FinishedRunLanding::MoveOneToTrash(int qid)
{
    const int sid = run_.context.sid;
    if (zdb3::CountTrashEntries(handle_, sid, qid, run_.endTime) > 0)
        return true;
    if (!ExecuteSql(handle_, QStringLiteral("SAVEPOINT trash")))
        return false;
    const bool moved = zdb3::Section(handle_, sid).MoveQuestionToTrash(qid, run_.endTime);
    if (!moved)
        ExecuteSql(handle_, QStringLiteral("ROLLBACK TO trash"));
    ExecuteSql(handle_, QStringLiteral("RELEASE trash"));
    return moved;
}

void FinishedRunLanding::AddToSmartList()
{
    if (!run_.addToSmartList)
        return;
    std::vector<int> qids;
    run_.Log().GetStudiedQuestions(qids);
    const auto listSid = [this] { return zdb3::GetOrCreateSmartLearningSection(handle_, run_.context.uid); };
    const SmartListAdditionResult result = AddRunToSmartList(handle_, listSid, qids);
    if (result.outcome == SmartListAdditionResult::Outcome::Failed)
        messages_.ShowError(result.Message());
    else
        notice_ = result.Message();
}

FinishedRunLanding::Outcome FinishedRunLanding::WriteRecords()
{
    if (writer_.WriteRecords(run_.Log(), run_.points, run_.keystrokes, run_.now) == RunLogWriter::Outcome::Saved)
        return Outcome::Saved;
    return writer_.RefusedByLock() ? Outcome::LockTaken : Outcome::NotSaved;
}

FinishedRunLanding::Outcome FinishedRunLanding::Commit(Outcome written)
{
    if (ExecuteSql(handle_, QStringLiteral("COMMIT"))) {
        committed_ = true;
        return written;
    }
    // Another program still reading the file keeps the commit waiting; a refused commit
    // leaves the transaction open, to be rolled back here.
    if (LastFailureWasBusy(handle_))
        return GiveUpForLock();
    RollbackTransaction(handle_);
    messages_.texts = QStringList{kCannotWrite};
    notice_.clear();
    return Outcome::NotSaved;
}

FinishedRunLanding::Outcome FinishedRunLanding::GiveUpForLock()
{
    RollbackTransaction(handle_);
    messages_.texts.clear();
    notice_.clear();
    return Outcome::LockTaken;
}
