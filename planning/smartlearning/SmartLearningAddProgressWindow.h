#pragma once

#include "planning/smartlearning/SmartLearningListAdder.h"

class CProgressDlg;

// Shows the progress of adding to the smart-learning list in the program's progress window.
class SmartLearningAddProgressWindow : public SmartLearningAddProgress
{
public:
    // The window must outlive this object.
    explicit SmartLearningAddProgressWindow(CProgressDlg &window) : window_(window) {}

    void SetMessage(const QString &text) override;
    void SetProgress(qint64 done, qint64 total) override;
    void Close() override;

private:
    CProgressDlg &window_;
};
