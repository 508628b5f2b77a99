#pragma once

#include "db/QidQueue.h"
#include "study/StudyEngineState.h"

#include <vector>

class RandomSource;

// The rounds of a study run and the questions each still has to ask. The first round asks
// the run's questions in order; review round 1 asks its mistakes again and repeats with its
// own mistakes; review round 2 then asks every first-round mistake again, repeating
// likewise. The first round pauses for a review once enough mistakes have gathered, and
// resumes with its saved rest after it; the cancel command ends it for good.
//
// The run asks HasNext() before each question: while it holds, TakeNext() gives the
// question; when it does not, EndRound() moves to the next round or ends the run.
class StudyRounds
{
public:
    // What the end of a round led to.
    enum class Change
    {
        ReviewStarted,      // a review round began (or began again) with its questions
        FirstRoundResumed,  // the first round goes on with its saved rest
        RunEnded,           // no mistake is left to review
        RunEndedFirstRound, // the first round ended without any mistake: the run earns its bonus
    };

    // mistakeLimit: the first round pauses for a review at this many mistakes; 0 never.
    StudyRounds(const std::vector<int> &qids, int mistakeLimit, bool shuffleReviews);

    // True when the round has a question to ask now.
    bool HasNext() const;
    // Removes and gives the round's next question.
    int TakeNext();
    // Ends the round and sets up the next one.
    Change EndRound(RandomSource &random);

    // The current question was answered wrong: it is asked again in the review.
    void AddMistake(int qid) { roundMistakes_.PushBack(qid); }
    // The cancel command: the first round's unasked questions are dropped, and its end
    // leads to the review of the mistakes so far.
    void CancelFirstRound() { cancelled_ = true; }
    // A question is about to be shown: the round has shown one more.
    void NoteQuestionShown() { ++shownInRound_; }

    StudyRound Round() const { return round_; }
    bool HasMistakes() const { return !roundMistakes_.IsEmpty() || !firstMistakes_.IsEmpty(); }
    int ReviewPasses1() const { return reviewPasses1_; }
    int ReviewPasses2() const { return reviewPasses2_; }
    int RemainingInRound() const { return roundQueue_.Size(); }
    int SavedFirstRoundRest() const { return savedRest_.Size(); }
    int RoundMistakeCount() const { return roundMistakes_.Size(); }
    // The round's size as the skin shows it: every question of the run in the first round;
    // in a review round those shown before the current one, the current one and those left.
    int QuestionsInRound() const;

private:
    void StartReviewRound();
    void StartSecondReviewRound();
    void RepeatReviewRound();
    void ResumeFirstRound();

    int runSize_;
    int mistakeLimit_;
    bool shuffleReviews_;

    // The questions still to ask in this round, the round's mistakes, the rest of the first
    // round saved while its mistakes are reviewed, and every mistake of the first round.
    QidQueue roundQueue_;
    QidQueue roundMistakes_;
    QidQueue savedRest_;
    QidQueue firstMistakes_;

    StudyRound round_ = StudyRound::First;
    int reviewPasses1_ = 0;
    int reviewPasses2_ = 0;
    int shownInRound_ = 0;
    // The first round was ended by the cancel command: it is not resumed.
    bool cancelled_ = false;
};
