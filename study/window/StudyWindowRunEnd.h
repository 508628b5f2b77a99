#pragma once

#include "study/RunSaveWorker.h"
#include "study/StudyRunEndPort.h"

#include <QObject>

#include <functional>
#include <memory>

class CProgressDlg;
class QTimer;
class QWidget;
class StudyClockPort;
struct StudyWindowServices;

// The end of a run shown in the study window: the result dialog; then the questions marked
// for the trash box leaving the run's set, the addition to the smart-learning list and the
// run's records, all handed to the program's run-save worker; and closing the window once
// they have landed or the learner has been told they will land later. While the worker
// waits for another program's lock, a progress window says so and lets the learner stop
// waiting.
class StudyWindowRunEnd : public QObject, public StudyRunEndPort
{
public:
    // How long a save may take before the progress window shows.
    static constexpr int kProgressDelayMsec = 300;
    static const QString kWaitingMessage;
    // The caption of the information boxes about the run's landing.
    static const QString kCaption;

    StudyWindowRunEnd(const StudyWindowServices &services, StudyClockPort &clock, QWidget *window, int mode,
                      std::function<void(StudyRunEnd)> close);
    ~StudyWindowRunEnd() override;

    void ShowResult(const StudyRunSummary &summary) override;
    void SaveRun(const StudyRunSummary &summary, const std::vector<int> &trashQids,
                 std::function<void(StudyRunEnd end)> landed) override;
    void Close(StudyRunEnd end) override;

    // The progress window while a save waits; none before it shows and after the landing.
    CProgressDlg *ProgressWindow() const { return progress_.get(); }

private:
    FinishedRun MakeRun(const StudyRunSummary &summary, const std::vector<int> &trashQids) const;
    void OnLanded(RunSaveWorker::Landing landing, const QString &text, const std::function<void(StudyRunEnd)> &landed);
    void ShowProgress();
    void WatchCancel();
    void EndProgress();

    const StudyWindowServices &services_;
    StudyClockPort &clock_;
    QWidget *window_;
    int mode_;
    std::function<void(StudyRunEnd)> close_;
    bool addToSmartList_ = false;
    bool waiting_ = false;
    QTimer *progressDelay_;
    QTimer *cancelWatch_;
    std::unique_ptr<CProgressDlg> progress_;
};
