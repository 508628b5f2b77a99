#pragma once

class QWidget;
struct StudyRunSummary;

// Shows the result dialog of a finished run, modally over the study window, before the
// run's records are written; returns when the learner closes it, true when the learner
// asked for the run's questions to be added to the smart-learning list.
class StudyResultPort
{
public:
    virtual ~StudyResultPort() = default;
    virtual bool ShowResult(QWidget *studyWindow, int mode, const StudyRunSummary &summary) = 0;
};
