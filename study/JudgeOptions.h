#pragma once

#include <QString>

// The learner's options that judging and the judge sounds read. The study window fills it
// from the user options when the run starts; the defaults are those of a new learner.
struct JudgeOptions
{
    // "ignore-case": typed answers match whatever their case.
    bool ignoreCase = true;
    // "judge-by-head-reply" / "judge-by-sub-reply" (mode 2 only): the beginning, or any
    // part, of an answer is enough; "judge-sub-count" is the least length of such a part.
    bool judgeByHeadReply = false;
    bool judgeBySubReply = false;
    int judgeSubCount = 2;
    // "multi-judge-count" 1 lets one answer finish a question that has at least
    // "multi-judge-ok-on-over-count" answers; 0 asks for every answer.
    int multiJudgeCount = 0;
    int multiJudgeOkOnOverCount = 1;
    // "correct-sound" / "incorrect-sound": sound files; empty plays nothing.
    QString correctSound;
    QString incorrectSound;
};
