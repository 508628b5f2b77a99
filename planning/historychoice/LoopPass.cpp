/*
 * Chooses the questions of study in order, one pass at a time, and ends passes. While a pass goes
 * on, a choice draws from the questions not yet asked, with a generator built from the
 * finished-pass count. Once the pass is over, it draws from all of the set's answered questions,
 * seeded by the log's first reply date, and names the log id as the pass to end. Ending a pass is
 * one transaction that raises the finished-pass count when any question was asked and deletes the
 * asked rows. SelectNextLoopQuestions chains the choice, the end and the messages.
 */
#include "planning/historychoice/LoopPass.h"

#include "db/zdb3/ElementLog.h"
#include "db/zdb3/Learners.h"
#include "db/zdb3/LoopedQuestionsQueries.h"
#include "db/zdb3/QuestionIds.h"
#include "db/zdb3/Section.h"
#include "planning/historychoice/LoopPassRandom.h"
#include "db/QidQueue.h"
#include "platform/RunMessagePort.h"

#include <cstddef>
#include <limits>

const QString LoopPass::kCannotReadPass = QStringLiteral("次に学習すべき問題を取得できませんでした");
const QString LoopPass::kCannotResetPass = QStringLiteral("学習済み問題を削除できませんでした");

namespace {

// Up to count questions of the pool, drawn at random or from its front. The count is
// taken as unsigned, so a negative count takes the whole pool.
void Draw(const std::vector<int> &pool, bool atRandom, int count, RandomSource &random, std::vector<int> &out)
{
    // A count of 5 with a pool of 3 draws 3; a count of -1 draws all 3.
    const size_t limit = count < 0 ? std::numeric_limits<size_t>::max() : size_t(count);
    QidQueue queue(pool);
    for (size_t drawn = 0; drawn < limit && !queue.IsEmpty(); ++drawn)
        out.push_back(atRandom ? queue.PopRandom(random) : queue.PopFront());
}

} // namespace

LoopPass::LoopPass(sqliteplus::StatementPtr handle, const StudyContext &context, RunMessageSink &errors)
    : handle_(std::move(handle)), context_(context), errors_(errors)
{
}

int LoopPass::LogId() const
{
    return zdb3::GetLogIdFor(handle_, context_.uid, context_.sid, context_.mid);
}

bool LoopPass::SelectNextLoopQuestions(std::vector<int> &out, bool atRandom, int count)
{
    std::vector<int> chosen;
    const NextChoice choice = ChooseNextLoopQuestions(chosen, atRandom, count);
    if (!choice.read) {
        errors_.ShowError(kCannotReadPass);
        return false;
    }
    // The pass is ended before anything is appended, so out is left as it was when the end fails.
    if (choice.passToEnd >= 0 && !ResetLoopedQuestions(handle_, choice.passToEnd)) {
        errors_.ShowError(kCannotResetPass);
        return false;
    }
    out.insert(out.end(), chosen.begin(), chosen.end());
    return true;
}

LoopPass::NextChoice LoopPass::ChooseNextLoopQuestions(std::vector<int> &out, bool atRandom, int count) const
{
    const int lid = LogId();
    // Without a log id (-1), the new pass is drawn with seed 0 and passToEnd is that -1, so no
    // pass is ended.
    if (lid >= 0) {
        std::vector<int> pool;
        if (!ReadPassPool(lid, pool))
            return {};
        if (!IsPassOver(lid, pool)) {
            zdb3::ElementLog log(handle_, lid);
            LoopPassRandom random(log.GetAccomplishCount());
            Draw(pool, atRandom, count, random, out);
            return {.read = true};
        }
    }
    if (!DrawFromNewPass(lid, out, atRandom, count))
        return {};
    return {.read = true, .passToEnd = lid};
}

bool LoopPass::ReadPassPool(int lid, std::vector<int> &pool) const
{
    if (!zdb3::GetQuestionIdsNotLooped(handle_, pool, lid))
        return false;
    zdb3::RemoveEmptyQuestions(handle_, pool);
    return true;
}

// Over when nothing is left, or when questions have left the set since the pass began so
// that more were asked than the set now has.
bool LoopPass::IsPassOver(int lid, const std::vector<int> &pool) const
{
    if (pool.empty())
        return true;
    // With 40 asked and 38 usable questions now in the set, the pass ends even though its pool is
    // not empty.
    const int asked = zdb3::ElementLog(handle_, lid).GetLoopedCount();
    return asked > zdb3::Section(handle_, context_.sid).GetUsableQuestionCount();
}

// A pass from the start: the set's questions with an answer, by qid.
bool LoopPass::DrawFromNewPass(int lid, std::vector<int> &out, bool atRandom, int count) const
{
    std::vector<int> pool;
    if (!zdb3::GetQuestionIdsWithAnswer(handle_, pool, context_.sid))
        return false;
    const qint64 seed = lid >= 0 ? zdb3::ElementLog(handle_, lid).GetFirstReplyDate() : 0;
    LoopPassRandom random(seed);
    Draw(pool, atRandom, count, random, out);
    return true;
}

LoopPassCounts LoopPass::ReadCounts(std::optional<int> knownUsable) const
{
    LoopPassCounts counts;
    counts.lid = LogId();
    counts.usable = knownUsable ? *knownUsable : zdb3::Section(handle_, context_.sid).GetUsableQuestionCount();
    if (counts.lid >= 0) {
        zdb3::ElementLog log(handle_, counts.lid);
        counts.asked = log.GetLoopedCount();
        counts.finishedPasses = log.GetAccomplishCount();
    }
    // Usable 40 and asked 40 give 40, since a new pass is due; 40 and 10 give 30; 38 and 40 give
    // 0.
    counts.remaining = counts.usable == counts.asked ? counts.usable : qMax(0, counts.usable - counts.asked);
    return counts;
}

TransactionOutcome LoopPass::EndPass(const sqliteplus::StatementPtr &handle, int lid)
{
    TransactionRunner runner(handle);
    // RunOnce runs WritePassEnd as one transaction and reports whether it committed, met a lock or
    // failed.
    return runner.RunOnce([&handle, lid] { return WritePassEnd(handle, lid); });
}

bool LoopPass::ResetLoopedQuestions(const sqliteplus::StatementPtr &handle, int lid)
{
    return EndPass(handle, lid) == TransactionOutcome::Committed;
}

bool LoopPass::WritePassEnd(const sqliteplus::StatementPtr &handle, int lid)
{
    // The asked rows are counted before they are deleted. With none, the count is left alone and
    // the delete still runs. A false from either write makes the result false, and a failed count
    // update skips the delete.
    const bool anyAsked = zdb3::CountLoopedQuestions(handle, lid) > 0;
    zdb3::ElementLog log(handle, lid);
    return (!anyAsked || log.SetAccomplishCount(log.GetAccomplishCount() + 1)) && zdb3::DeleteLoopedQuestions(handle, lid);
}
