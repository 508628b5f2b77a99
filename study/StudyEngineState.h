#pragma once

#include <QString>

// Where a question of a study run stands. The skin sees the state by name.
enum class StudyState
{
    Init,              // "init": before the first question
    Reply,             // "reply": the question waits for its answer
    WaitDisplayAnswer, // "wait_displayanswer": the judged answer is shown for a moment
    WaitFlash,         // "wait_flash": the window flashes after a mistake
    Reinput,           // "reinput": the right answer is to be given after a mistake
    WaitNextTrigger,   // "wait_nexttrigger": a key moves on to the next question
    End,               // "end": the run is over
};

// The rounds of a run: the first round, review round 1 (the mistakes of the first round,
// repeated with its own mistakes) and review round 2 (all first-round mistakes again).
enum class StudyRound
{
    First = 0,
    Review1 = 1,
    Review2 = 2,
};

QString StudyStateName(StudyState state);
// "firstreply", "rereply", "rereply2"; "init" and "end" while the state has that name.
QString StudyRoundName(StudyRound round, StudyState state);
