#pragma once

// The answers of a run counted by round: right and wrong in all rounds, in the first round
// (0), in each review round (1 and 2) and in the round now running.
struct ScoreCounters
{
    int rightAll = 0;
    int wrongAll = 0;
    int rightFirst = 0;
    int wrongFirst = 0;
    int rightReview1 = 0;
    int wrongReview1 = 0;
    int rightReview2 = 0;
    int wrongReview2 = 0;
    int rightNow = 0;
    int wrongNow = 0;

    bool operator==(const ScoreCounters &other) const = default;
};
