#pragma once

// What the study program works on: the current question set, learner and study mode.
// Every window of the study program reads it through the application object.
struct StudyContext
{
    int sid = -1; // current question set; -1 when none
    int uid = -1; // current learner; -1 when none
    int mid = 1;  // current study mode
};
