#pragma once

#include "planning/smartlearning/SmartLearningListAdder.h"

class CProgressDlg;

// Shows the progress of adding to the smart-learning list in the program's progress window.
// The addition runs on its write's thread: what it tells reaches the window as queued calls
// that only set the window's line and bar. The window's own setters would serve the learner's
// input meanwhile, which waits until the write has ended.
class SmartLearningAddProgressWindow : public SmartLearningAddProgress
{
public:
    // The window must outlive this object; what is still queued when it goes is dropped.
    explicit SmartLearningAddProgressWindow(CProgressDlg &window) : window_(window) {}

    void SetMessage(const QString &text) override;
    void SetProgress(qint64 done, qint64 total) override;

private:
    CProgressDlg &window_;
};
