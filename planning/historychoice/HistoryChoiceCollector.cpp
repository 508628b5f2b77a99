#include "planning/historychoice/HistoryChoiceCollector.h"

#include "db/SqlFormat.h"
#include "db/zdb3/QuestionIds.h"
#include "planning/historychoice/HistoryChoice.h"
#include "planning/historychoice/HistoryChoicePages.h"
#include "planning/historychoice/LoopPass.h"
#include "db/QidQueue.h"

HistoryChoiceCollector::HistoryChoiceCollector(sqliteplus::StatementPtr handle, const StudyContext &context,
                                               const HistoryChoiceOptions &options, RunMessageSink &errors,
                                               RandomSource &shuffle)
    : handle_(std::move(handle)), context_(context), options_(options), errors_(errors), shuffle_(shuffle)
{
}

bool HistoryChoiceCollector::CollectQuestionsForRun(HistoryChoicePages *pages, std::vector<int> &out, qint64 now)
{
    if (!pages)
        return false;
    switch (pages->ActiveTab()) {
    case HistoryChoicePages::kSetTab:
    case HistoryChoicePages::kRankingTab:
    case HistoryChoicePages::kSmartLearningTab:
        if (!pages->GetSmartLearningCheckedQuestions(out))
            return false;
        break;
    case HistoryChoicePages::kQuestionHistoryTab:
        if (!pages->GetQuestionHistoryCheckedQuestions(out))
            return false;
        ShuffleWhenAsked(out);
        break;
    case HistoryChoicePages::kLogTab:
        if (!CollectFromLogPage(*pages, out, now))
            return false;
        break;
    default:
        return false;
    }
    zdb3::RemoveEmptyQuestions(handle_, out);
    return !out.empty();
}

// The review and weak scopes give whatever their query found: an empty list then stops
// the run by itself.
bool HistoryChoiceCollector::CollectFromLogPage(HistoryChoicePages &pages, std::vector<int> &out, qint64 now)
{
    const LogPageSettings settings = pages.ReadLogPageSettings();
    const HistoryChoice choice(handle_, context_);
    switch (settings.scope) {
    case LogScope::InOrder:
        return CollectInOrder(pages, settings.questionCount, out);
    case LogScope::Review:
        choice.SelectReviewQuestions(out, settings.reviewKind, settings.windowHours, now);
        ShuffleWhenAsked(out);
        return true;
    case LogScope::Weak:
        choice.SelectLowRateQuestions(out, settings.thresholdText, options_.correctRateMode);
        ShuffleWhenAsked(out);
        return true;
    case LogScope::None:
        break;
    }
    return true;
}

// The list stays in the order of the pass.
bool HistoryChoiceCollector::CollectInOrder(HistoryChoicePages &pages, int questionCount, std::vector<int> &out)
{
    LoopPass pass(handle_, context_, errors_);
    const LoopPassCounts counts = pass.ReadCounts();
    // A set that lost questions since the pass began restarts the pass, whatever the count.
    const bool restartPending = counts.usable < counts.asked;
    if ((questionCount >= 1 && questionCount <= counts.usable) || restartPending)
        return pass.SelectNextLoopQuestions(out, options_.randomReply, questionCount);
    pages.ShowLogPageMessage(SqlFormatArgs(u"出題数を %d ～ %d の範囲で指定してください。", 1, counts.remaining));
    return false;
}

void HistoryChoiceCollector::ShuffleWhenAsked(std::vector<int> &out)
{
    if (!options_.randomReply)
        return;
    QidQueue queue(out);
    queue.Shuffle(shuffle_);
    out = queue.ToVector();
}
