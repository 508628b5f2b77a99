#pragma once

#include "study/RunStartPorts.h"
#include "study/StudyRunParams.h"

#include <functional>
#include <vector>

// Allows or refuses every study mode, and remembers which modes were asked about.
class FixedSpeechCheck : public RunSpeechCheck
{
public:
    bool CheckSpeechForMode(int mid) override
    {
        asked.push_back(mid);
        return allowed;
    }
    bool allowed = true;
    std::vector<int> asked;
};

// Stands for the study dialog: keeps the parameters it was run on and ends as told.
class ScriptedStudyDialog : public StudyDialogRunner
{
public:
    StudyDialogOutcome RunStudyDialog(StudyRunParams &params) override
    {
        ++runs;
        lastParams = params;
        return during ? during(params) : outcome;
    }
    StudyDialogOutcome outcome{true, false};
    // When set, runs while the dialog would be open and gives the outcome.
    std::function<StudyDialogOutcome(StudyRunParams &)> during;
    int runs = 0;
    StudyRunParams lastParams{-1, -1};
};
