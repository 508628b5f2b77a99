#pragma once

// Where the learner stands in the current pass through a set in one study mode.
struct LoopPassCounts
{
    // The log id of (learner, set, mode); -1 when never studied.
    int lid = -1;
    // Passes already finished.
    int finishedPasses = 0;
    // Distinct questions already asked in the current pass.
    int asked = 0;
    // Questions of the set with both a question text and an answer.
    int usable = 0;
    // What is left of the pass. When every question has been asked but the pass is not
    // yet restarted, the whole set counts as left: the next choice starts a new pass.
    int remaining = 0;
};
