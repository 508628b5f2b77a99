#include "tests/support/ScriptedRandom.h"

#include "study/StudyRounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The rounds alone, walked as a run walks them: before each question the round counts it
// shown, ends while it has nothing to ask, and gives its next question.

namespace {

using Qids = std::vector<int>;
using Change = StudyRounds::Change;

// What the end of each round led to, one letter each: R a review round, F the first round
// resumed, E the end, B the end with the first-round bonus.
char Letter(Change change)
{
    switch (change) {
    case Change::ReviewStarted:
        return 'R';
    case Change::FirstRoundResumed:
        return 'F';
    case Change::RunEnded:
        return 'E';
    case Change::RunEndedFirstRound:
        return 'B';
    }
    return '?';
}

struct Walk
{
    Qids asked;
    std::string changes;
    // The round's size as the skin shows it, at each question.
    Qids sizes;
};

// Answers the questions in turn: 'W' wrong, anything else right. cancelAfter: the cancel
// command once that many questions were answered.
Walk WalkRun(StudyRounds &rounds, const std::string &answers, RandomSource &random, int cancelAfter = -1)
{
    Walk walk;
    for (size_t answered = 0;; ++answered) {
        if (int(answered) == cancelAfter)
            rounds.CancelFirstRound();
        rounds.NoteQuestionShown();
        while (!rounds.HasNext()) {
            const Change change = rounds.EndRound(random);
            walk.changes += Letter(change);
            if (change == Change::RunEnded || change == Change::RunEndedFirstRound)
                return walk;
        }
        const int qid = rounds.TakeNext();
        walk.asked.push_back(qid);
        walk.sizes.push_back(rounds.QuestionsInRound());
        if (answered >= answers.size()) {
            ADD_FAILURE() << "the run asks more than the script answers";
            return walk;
        }
        if (answers[answered] == 'W')
            rounds.AddMistake(qid);
    }
}

TEST(StudyRoundsWalk, RoundsFollowTheMistakes)
{
    struct Case
    {
        const char *what;
        Qids qids;
        int mistakeLimit;
        std::string answers;
        Qids asked;
        std::string changes;
        Qids sizes;
    };
    const Case cases[] = {
        {"all right", {1, 2, 3}, 5, "RRR", {1, 2, 3}, "B", {3, 3, 3}},
        {"one mistake, both reviews", {1, 2, 3}, 5, "RWRRR", {1, 2, 3, 2, 2}, "RRE", {3, 3, 3, 1, 1}},
        {"review 1 repeats with its own mistakes", {1, 2, 3}, 0, "WWRWRRRR", {1, 2, 3, 1, 2, 1, 1, 2}, "RRRE",
         {3, 3, 3, 2, 2, 1, 2, 2}},
        {"review 2 repeats likewise", {1, 2}, 5, "WRRWR", {1, 2, 1, 1, 1}, "RRRE", {2, 2, 1, 1, 1}},
        {"the first round pauses at the mistake limit and resumes", {1, 2, 3, 4, 5}, 2, "WWRWRRWRRRRR",
         {1, 2, 1, 2, 2, 3, 4, 5, 4, 1, 2, 4}, "RRFRRE", {5, 5, 2, 2, 1, 5, 5, 5, 1, 3, 3, 3}},
        {"no limit never pauses", {1, 2, 3}, 0, "WWWRRRRRR", {1, 2, 3, 1, 2, 3, 1, 2, 3}, "RRE",
         {3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {"a mistake at the end of a resumed round", {1, 2, 3}, 1, "WRRWRRR", {1, 1, 2, 3, 3, 1, 3}, "RFRRE",
         {3, 1, 3, 3, 1, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StudyRounds rounds(c.qids, c.mistakeLimit, false);
        ScriptedRandom random;
        const Walk walk = WalkRun(rounds, c.answers, random);
        EXPECT_EQ(walk.asked, c.asked);
        EXPECT_EQ(walk.changes, c.changes);
        EXPECT_EQ(walk.sizes, c.sizes);
        EXPECT_EQ(random.Draws(), 0u) << "nothing is shuffled unless asked";
    }
}

TEST(StudyRoundsWalk, PassCountsAndTheSavedRest)
{
    StudyRounds rounds({1, 2, 3, 4}, 1, false);
    ScriptedRandom random;
    rounds.NoteQuestionShown();
    rounds.AddMistake(rounds.TakeNext());
    EXPECT_FALSE(rounds.HasNext()) << "paused at the first mistake";
    EXPECT_EQ(rounds.RoundMistakeCount(), 1);
    EXPECT_EQ(rounds.EndRound(random), Change::ReviewStarted);
    EXPECT_EQ(rounds.Round(), StudyRound::Review1);
    EXPECT_EQ(rounds.SavedFirstRoundRest(), 3);
    EXPECT_EQ(rounds.RoundMistakeCount(), 0);
    EXPECT_EQ(rounds.ReviewPasses1(), 1);
    rounds.AddMistake(rounds.TakeNext());
    EXPECT_EQ(rounds.EndRound(random), Change::ReviewStarted);
    EXPECT_EQ(rounds.ReviewPasses1(), 2);
    rounds.TakeNext();
    EXPECT_EQ(rounds.EndRound(random), Change::FirstRoundResumed);
    EXPECT_EQ(rounds.Round(), StudyRound::First);
    EXPECT_EQ(rounds.RemainingInRound(), 3);
    EXPECT_EQ(rounds.SavedFirstRoundRest(), 0);
    while (rounds.HasNext())
        rounds.TakeNext();
    EXPECT_EQ(rounds.EndRound(random), Change::ReviewStarted) << "review 2: the first round's mistakes";
    EXPECT_EQ(rounds.Round(), StudyRound::Review2);
    EXPECT_EQ(rounds.ReviewPasses2(), 1);
    EXPECT_EQ(rounds.RemainingInRound(), 1);
}

TEST(StudyRoundsWalk, CancellingTheFirstRoundDropsItsRest)
{
    struct Case
    {
        const char *what;
        std::string answers;
        int cancelAfter;
        Qids asked;
        std::string changes;
    };
    const Case cases[] = {
        {"mistakes are reviewed, the rest is dropped", "WRRR", 2, {1, 2, 1, 1}, "RRE"},
        {"without mistakes the run ends with the bonus", "RR", 2, {1, 2}, "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StudyRounds rounds({1, 2, 3, 4, 5}, 0, false);
        ScriptedRandom random;
        const Walk walk = WalkRun(rounds, c.answers, random, c.cancelAfter);
        EXPECT_EQ(walk.asked, c.asked);
        EXPECT_EQ(walk.changes, c.changes);
    }
}

TEST(StudyRoundsWalk, ReviewRoundsAreShuffledWhenAsked)
{
    // {1,2,3}: position 1 swaps with 1 % 2 (stays), position 2 with 0 (the front).
    StudyRounds rounds({1, 2, 3}, 0, true);
    ScriptedRandom random({1, 0});
    const Walk walk = WalkRun(rounds, "WWWRRRRRR", random);
    // Review 2 shuffles all first-round mistakes with draws of 0: {1,2,3} becomes {3,1,2}.
    EXPECT_EQ(walk.asked, (Qids{1, 2, 3, 3, 2, 1, 3, 1, 2}));
    EXPECT_EQ(random.Draws(), 4u) << "two draws for each review round";
}

} // namespace
