#pragma once

#include "app/startup/CAutorunOption.h"

#include <QString>
#include <vector>

// What the start-up study needs of the program: the current set and mode, the next
// questions of the pass and the run itself.
class AutorunStudyPorts
{
public:
    virtual ~AutorunStudyPorts() = default;

    // The set at that path becomes current; false (the current set unchanged) when there
    // is none.
    virtual bool SelectSectionByPath(const QString &path) = 0;
    // The mode becomes current and the learner's option; the main window follows it.
    virtual void ChangeStudyMode(int mid) = 0;
    // Appends the next count questions of the current pass.
    virtual bool SelectNextLoopQuestions(std::vector<int> &out, bool atRandom, int count) = 0;
    // Runs the study without a window to minimise; true when it was finished.
    virtual bool StartReply(const QString &title, const std::vector<int> &qids) = 0;
};

// The study a desktop shortcut asks for ("/autorun=N /s <path> /<mode>"), run as soon as
// the main dialog opens: the set of the command line in its mode, the next N questions of
// the pass. A path that names no set leaves the current set as it was. True when a run
// was finished.
bool AutorunStudy(const CAutorunOption &autorun, bool randomReply, AutorunStudyPorts &ports);
