#pragma once

// The learner's options the question list keeps: its window size and its column spacing
// (negative: the best fit).
struct CQuestionListDlgSettings
{
    int width = 750;
    int height = 520;
    int periodSize = -1;
};
