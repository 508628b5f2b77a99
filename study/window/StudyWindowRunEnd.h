#pragma once

#include "study/RunSaveWorker.h"
#include "study/StudyRunEndPort.h"

#include <functional>

class QWidget;
class StudyClockPort;
struct StudyWindowServices;

// The end of a run shown in the study window: the result dialog, the questions marked for
// the trash box leaving the run's set and the run's records, both written to the
// application's database away from the UI thread, and closing the window once they have
// landed.
class StudyWindowRunEnd : public StudyRunEndPort
{
public:
    StudyWindowRunEnd(const StudyWindowServices &services, StudyClockPort &clock, QWidget *window, int mode,
                      std::function<void(StudyRunEnd)> close);

    void ShowResult(const StudyRunSummary &summary) override;
    void SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                 std::function<void(bool saved)> landed) override;
    void Close(StudyRunEnd end) override;

private:
    const StudyWindowServices &services_;
    StudyClockPort &clock_;
    QWidget *window_;
    int mode_;
    std::function<void(StudyRunEnd)> close_;
    RunSaveWorker saver_;
};
