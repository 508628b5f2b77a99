/*
 * Runs the autorun study in a fixed order: set, mode, next questions, run. The set selection's
 * result is ignored, and failing to pick questions returns false without starting.
 */
#include "app/startup/AutorunStudy.h"

bool AutorunStudy(const CAutorunOption &autorun, bool randomReply, AutorunStudyPorts &ports)
{
    ports.SelectSectionByPath(autorun.sectionPath);
    ports.ChangeStudyMode(autorun.mode);
    std::vector<int> qids;
    if (!ports.SelectNextLoopQuestions(qids, randomReply, autorun.questionCount))
        return false;
    return ports.StartReply(autorun.sectionPath, qids);
}
