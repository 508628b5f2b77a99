/*
 * Builds the list of questions for the next run from the main dialog's active tab page, in three
 * steps. Page contents are read with no lock held. The log-page choice and the removal of empty
 * questions then run under one read snapshot. Only after the snapshot is released does Finish show
 * a deferred message or end a finished pass under its own busy time-out. AfterRead carries what
 * the locked step leaves for Finish.
 */
#include "planning/historychoice/HistoryChoiceCollector.h"

#include "db/QidQueue.h"
#include "db/ReadSnapshot.h"
#include "db/ScopedBusyTimeout.h"
#include "db/SqlFormat.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/historychoice/HistoryChoicePages.h"
#include "planning/historychoice/LoopPass.h"
#include "platform/RunMessagePort.h"

#include <optional>

HistoryChoiceCollector::HistoryChoiceCollector(sqliteplus::StatementPtr handle, const StudyContext &context,
                                               const HistoryChoiceOptions &options, RunMessageSink &errors,
                                               RandomSource &shuffle)
    : handle_(std::move(handle)), context_(context), options_(options), errors_(errors), shuffle_(shuffle)
{
}

RunChoice HistoryChoiceCollector::CollectQuestionsForRun(HistoryChoicePages *pages, std::vector<int> &out, qint64 now,
                                                         int patienceMsec)
{
    if (!pages)
        return RunChoice::NoneChosen;
    // What the pages hold is taken before the read lock: the smart-learning page may wait
    // for its choice, and another program's write must not wait for that meanwhile.
    std::vector<int> chosen;
    std::optional<LogPageSettings> logPage;
    // The set, ranking and smart-learning tabs all take the smart-learning page's checked
    // questions, kept in the page's order; an unknown tab index chooses nothing.
    switch (pages->ActiveTab()) {
    case HistoryChoicePages::kSetTab:
    case HistoryChoicePages::kRankingTab:
    case HistoryChoicePages::kSmartLearningTab:
        if (!pages->GetSmartLearningCheckedQuestions(chosen))
            return RunChoice::NoneChosen;
        break;
    case HistoryChoicePages::kQuestionHistoryTab:
        if (!pages->GetQuestionHistoryCheckedQuestions(chosen))
            return RunChoice::NoneChosen;
        ShuffleWhenAsked(chosen);
        break;
    case HistoryChoicePages::kLogTab:
        logPage = pages->ReadLogPageSettings();
        break;
    default:
        return RunChoice::NoneChosen;
    }
    AfterRead after;
    {
        // If the snapshot cannot be taken within patienceMsec, the call returns before anything is
        // written or shown.
        const ReadSnapshot snapshot(*handle_->GetConnection(), patienceMsec);
        if (!snapshot.Taken())
            return RunChoice::DatabaseHeld;
        if (logPage)
            after = ChooseFromLogPage(*logPage, chosen, now);
        // Runs for every tab, so checked questions whose texts are all empty are dropped too.
        zdb3::RemoveEmptyQuestions(handle_, chosen);
    }
    // Finish runs after the snapshot's scope has closed, so no message and no pass end happen
    // under the read lock.
    const RunChoice finished = Finish(after, *pages, patienceMsec);
    if (finished != RunChoice::Chosen)
        return finished;
    out.insert(out.end(), chosen.begin(), chosen.end());
    // The verdict looks at the whole of out, so entries it held before the call count toward
    // Chosen.
    return out.empty() ? RunChoice::NoneChosen : RunChoice::Chosen;
}

// The review and weak scopes give whatever their query found: an empty list then stops
// the run by itself.
HistoryChoiceCollector::AfterRead HistoryChoiceCollector::ChooseFromLogPage(const LogPageSettings &settings,
                                                                            std::vector<int> &out, qint64 now)
{
    const HistoryChoice choice(handle_, context_);
    switch (settings.scope) {
    case LogScope::InOrder:
        // Only the in-order scope can leave an error, a message or a pass to end.
        return ChooseInOrder(settings.questionCount, out);
    case LogScope::Review:
        choice.SelectReviewQuestions(out, settings.reviewKind, settings.windowHours, now);
        ShuffleWhenAsked(out);
        break;
    case LogScope::Weak:
        choice.SelectLowRateQuestions(out, settings.thresholdText, options_.correctRateMode);
        ShuffleWhenAsked(out);
        break;
    case LogScope::None:
        break;
    }
    return {};
}

// The list stays in the order of the pass.
HistoryChoiceCollector::AfterRead HistoryChoiceCollector::ChooseInOrder(int questionCount, std::vector<int> &out)
{
    const LoopPass pass(handle_, context_, errors_);
    const LoopPassCounts counts = pass.ReadCounts();
    // A set that lost questions since the pass began restarts the pass, whatever the count.
    const bool restartPending = counts.usable < counts.asked;
    // With usable 40 and asked 10, a count of 0 or 41 is refused with a message. With usable 38
    // and asked 40, the check is skipped and any count goes on to the pass.
    if ((questionCount < 1 || questionCount > counts.usable) && !restartPending)
        return {.error = {}, .logPageMessage = SqlFormatArgs(u"出題数を %d ～ %d の範囲で指定してください。", 1, counts.remaining)};
    // This call only reads; a pass that must end comes back as passToEnd, and Finish ends it
    // outside the read lock.
    const LoopPass::NextChoice next = pass.ChooseNextLoopQuestions(out, options_.randomReply, questionCount);
    if (!next.read)
        return {.error = LoopPass::kCannotReadPass, .logPageMessage = {}};
    return {.error = {}, .logPageMessage = {}, .passToEnd = next.passToEnd};
}

// Messages wait until the read lock is given back: another program's write would
// otherwise wait for the learner to close them.
RunChoice HistoryChoiceCollector::Finish(const AfterRead &after, HistoryChoicePages &pages, int patienceMsec)
{
    // An error is shown in preference to a log-page message; either one means nothing is chosen.
    if (!after.error.isEmpty()) {
        errors_.ShowError(after.error);
        return RunChoice::NoneChosen;
    }
    if (!after.logPageMessage.isEmpty()) {
        pages.ShowLogPageMessage(after.logPageMessage);
        return RunChoice::NoneChosen;
    }
    if (after.passToEnd < 0)
        return RunChoice::Chosen;
    // LockTaken maps to DatabaseHeld so that the caller may retry; Failed falls through to the
    // reset error.
    switch (EndPassWithin(after.passToEnd, patienceMsec)) {
    case TransactionOutcome::Committed:
        return RunChoice::Chosen;
    case TransactionOutcome::LockTaken:
        return RunChoice::DatabaseHeld;
    case TransactionOutcome::Failed:
        break;
    }
    errors_.ShowError(LoopPass::kCannotResetPass);
    return RunChoice::NoneChosen;
}

TransactionOutcome HistoryChoiceCollector::EndPassWithin(int lid, int patienceMsec)
{
    // Applies patienceMsec as the connection's busy time-out while EndPass runs its transaction.
    const ScopedBusyTimeout patience(*handle_->GetConnection(), patienceMsec);
    return LoopPass::EndPass(handle_, lid);
}

void HistoryChoiceCollector::ShuffleWhenAsked(std::vector<int> &out)
{
    if (!options_.randomReply)
        return;
    // The shuffle goes through a QidQueue with the program's generator, and the list is replaced
    // in the queue's new order.
    QidQueue queue(out);
    queue.Shuffle(shuffle_);
    out = queue.ToVector();
}
