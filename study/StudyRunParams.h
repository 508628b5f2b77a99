#pragma once

#include <QString>
#include <vector>

// What one study run is given. Built by the run starter and kept by the study dialog for
// its whole life.
struct StudyRunParams
{
    StudyRunParams(int did, int lid) : did(did), lid(lid) {}

    // The option "random-mistake-reply" when the run started: review rounds in random order.
    bool shuffleReview = false;
    // Shown in the study dialog's caption, followed by " - Zelvo".
    QString title;
    // Study mode 0..6.
    int mode = 3;
    // The questions in the order the first round asks them.
    std::vector<int> qids;
    int did;
    int lid;
};
