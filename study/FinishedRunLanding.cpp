#include "study/FinishedRunLanding.h"

#include "db/SavepointGuard.h"
#include "db/TransactionRunner.h"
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

// Worth another try of the whole run rather than a part given up.
bool PassesOver(FailureKind kind)
{
    return kind == FailureKind::Lock || kind == FailureKind::Writing;
}

} // namespace

FinishedRunLanding::FinishedRunLanding(sqliteplus::StatementPtr handle, FinishedRun run,
                                       const RunLogWriter::PointStatistics &points)
    : run_(std::move(run))
    , handle_(std::move(handle))
    , random_(run_.drawn)
    , writer_(handle_, run_.context, messages_, random_, OfLearner(points, run_.userName))
{
}

FinishedRunLanding::Outcome FinishedRunLanding::Land()
{
    messages_.texts.clear();
    notice_.clear();
    points_.reset();
    recordsSaved_ = true;
    TransactionRunner transaction(handle_);
    bool begun = false;
    const TransactionOutcome outcome = transaction.RunOnce([&] {
        begun = true;
        return Write(transaction);
    });
    if (outcome != TransactionOutcome::Committed)
        return Failed(transaction, begun);
    return recordsSaved_ ? Outcome::Saved : Outcome::NotSaved;
}

bool FinishedRunLanding::Write(TransactionRunner &transaction)
{
    if (LandedBefore()) {
        points_ = writer_.PointsOfRun(run_.Log(), run_.points);
        return true;
    }
    return MoveToTrash(transaction) && AddToSmartList(transaction) && WriteRecords(transaction);
}

// Nothing of the try stays: neither its messages nor its notice belong to a run that did
// not land.
FinishedRunLanding::Outcome FinishedRunLanding::Failed(const TransactionRunner &transaction, bool begun)
{
    messages_.texts.clear();
    notice_.clear();
    points_.reset();
    if (transaction.FailureWasWriting())
        return Outcome::CannotWrite;
    if (transaction.FailureWasLock())
        return Outcome::LockTaken;
    // Every part gave its own answer; only the begin or the commit can have been refused.
    messages_.ShowError(begun ? kCannotWrite : kCannotBegin);
    return Outcome::NotSaved;
}

// Only a run with questions has records to carry its token. A run of trash marks alone is
// safe to write twice: a question already in the trash box from this run is left there.
bool FinishedRunLanding::LandedBefore()
{
    return !run_.questions.empty() && zdb3::CountRunsWithToken(handle_, run_.token) > 0;
}

bool FinishedRunLanding::MoveToTrash(TransactionRunner &transaction)
{
    int refused = 0;
    for (int qid : run_.trashQids) {
        if (!MoveOneToTrash(transaction, qid, refused))
            return false;
    }
    if (refused > 0)
        messages_.ShowError(SqlFormatArgs(u"%d 個の問題をゴミ箱に移動できませんでした", refused));
    return true;
}

// Leaving the set and entering the trash box stand or fall together.
bool FinishedRunLanding::MoveOneToTrash(TransactionRunner &transaction, int qid, int &refused)
{
    const int sid = run_.context.sid;
    if (zdb3::CountTrashEntries(handle_, sid, qid, run_.endTime) > 0)
        return true;
    SavepointGuard part(handle_, QStringLiteral("trash"));
    if (part.IsSet() && zdb3::Section(handle_, sid).MoveQuestionToTrash(qid, run_.endTime) && part.Release())
        return true;
    const FailureKind failure = LastFailureKind(handle_);
    part.RollBack();
    if (PassesOver(failure) || part.TransactionLost()) {
        transaction.NoteFailure(failure);
        return false;
    }
    ++refused;
    return true;
}

bool FinishedRunLanding::AddToSmartList(TransactionRunner &transaction)
{
    if (!run_.addToSmartList)
        return true;
    std::vector<int> qids;
    run_.Log().GetStudiedQuestions(qids);
    const auto listSid = [this] { return zdb3::GetOrCreateSmartLearningSection(handle_, run_.context.uid); };
    const SmartListAdditionResult result = AddRunToSmartList(handle_, listSid, qids);
    if (result.outcome != SmartListAdditionResult::Outcome::Failed) {
        notice_ = result.Message();
        return true;
    }
    if (PassesOver(result.failure) || !handle_->GetConnection()->InTransaction()) {
        transaction.NoteFailure(result.failure);
        return false;
    }
    messages_.ShowError(result.Message());
    return true;
}

bool FinishedRunLanding::WriteRecords(TransactionRunner &transaction)
{
    if (writer_.WriteRecords(run_.Log(), run_.points, run_.keystrokes, run_.now) == RunLogWriter::Outcome::Saved) {
        points_ = writer_.SavedRun();
        return true;
    }
    if (PassesOver(writer_.LastFailure()) || !handle_->GetConnection()->InTransaction()) {
        transaction.NoteFailure(writer_.LastFailure());
        return false;
    }
    recordsSaved_ = false;
    return true;
}
