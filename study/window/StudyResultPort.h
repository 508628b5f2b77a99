#pragma once

class QWidget;
struct StudyRunSummary;

// Shows the result dialog of a finished run, modally over the study window, before the
// run's records are written; returns when the learner closes it.
class StudyResultPort
{
public:
    virtual ~StudyResultPort() = default;
    virtual void ShowResult(QWidget *studyWindow, int mode, const StudyRunSummary &summary) = 0;
};
