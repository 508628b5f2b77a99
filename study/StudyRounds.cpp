/*
 * Holds the queue of the current round and decides which round comes next. The caller takes
 * questions while HasNext is true and calls EndRound when it turns false. firstMistakes_ gathers
 * every first-round mistake for review round 2, and savedRest_ holds the unshown first-round
 * questions while a review interrupts it.
 */
#include "study/StudyRounds.h"

StudyRounds::StudyRounds(const std::vector<int> &qids, int mistakeLimit, bool shuffleReviews)
    : runSize_(int(qids.size())), mistakeLimit_(mistakeLimit), shuffleReviews_(shuffleReviews), roundQueue_(qids)
{
}

bool StudyRounds::HasNext() const
{
    if (roundQueue_.IsEmpty())
        return false;
    if (round_ != StudyRound::First)
        return true;
    // Only the first round stops before its queue is empty: with limit 5, the fifth mistake pauses
    // it for a review, and a cancel stops it. Review rounds always run until the queue is empty.
    const bool pauseForReview = mistakeLimit_ > 0 && roundMistakes_.Size() >= mistakeLimit_;
    return !pauseForReview && !cancelled_;
}

int StudyRounds::TakeNext()
{
    return roundQueue_.PopFront();
}

StudyRounds::Change StudyRounds::EndRound(RandomSource &random)
{
    // A paused first round keeps its unshown questions so it can resume after the review; a
    // cancelled round keeps none.
    if (round_ == StudyRound::First && !cancelled_)
        savedRest_ = roundQueue_;
    roundQueue_.Clear();
    shownInRound_ = 0;

    switch (round_) {
    case StudyRound::First:
        // A first round without any mistake ends the run.
        if (roundMistakes_.IsEmpty() && firstMistakes_.IsEmpty())
            return Change::RunEndedFirstRound;
        if (!roundMistakes_.IsEmpty())
            StartReviewRound();
        else
            StartSecondReviewRound();
        break;
    case StudyRound::Review1:
        if (!roundMistakes_.IsEmpty()) {
            RepeatReviewRound();
        } else if (!savedRest_.IsEmpty()) {
            // A clean review pass returns to the interrupted first round; with no rest left,
            // review round 2 follows.
            ResumeFirstRound();
            roundMistakes_.Clear();
            return Change::FirstRoundResumed;
        } else {
            StartSecondReviewRound();
        }
        break;
    case StudyRound::Review2:
        if (roundMistakes_.IsEmpty())
            return Change::RunEnded;
        RepeatReviewRound();
        break;
    }
    if (shuffleReviews_)
        roundQueue_.Shuffle(random);
    roundMistakes_.Clear();
    return Change::ReviewStarted;
}

int StudyRounds::QuestionsInRound() const
{
    if (round_ == StudyRound::First)
        return runSize_;
    // The count is those shown plus those queued, plus one: with 2 shown and 3 queued it gives 6.
    return shownInRound_ + roundQueue_.Size() + 1;
}

void StudyRounds::StartReviewRound()
{
    round_ = StudyRound::Review1;
    roundQueue_ = roundMistakes_;
    // Each pause for review adds its mistakes, so review round 2 sees the mistakes of every pause.
    firstMistakes_.AppendAll(roundMistakes_);
    reviewPasses1_ = 1;
}

void StudyRounds::StartSecondReviewRound()
{
    round_ = StudyRound::Review2;
    roundQueue_ = firstMistakes_;
    reviewPasses2_ = 1;
}

void StudyRounds::RepeatReviewRound()
{
    roundQueue_ = roundMistakes_;
    // Only the pass counter of the round now running goes up.
    ++(round_ == StudyRound::Review1 ? reviewPasses1_ : reviewPasses2_);
}

void StudyRounds::ResumeFirstRound()
{
    round_ = StudyRound::First;
    roundQueue_ = savedRest_;
    // Cleared so that a later clean review does not resume the same questions again.
    savedRest_.Clear();
}
