#pragma once

// The learner's options that the choice of a run's questions reads, passed in as values
// so that the choice needs no settings object.
struct HistoryChoiceOptions
{
    // "random-reply": shuffle the chosen list, and draw the questions of a pass at random.
    bool randomReply = true;
    // "correctrate-mode": 0 counts only first replies in the correct ratio, any other
    // value counts re-replies too.
    int correctRateMode = 2;
    // "default-question-count": what the log page's "all" button falls back to.
    int defaultQuestionCount = 15;
};
