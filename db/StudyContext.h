#pragma once

// The application's current question set, learner and study mode, as every window of the
// study program reads them. -1 means none; a new context starts in study mode 1.
struct StudyContext
{
    int sid = -1;
    int uid = -1;
    int mid = 1;
};
