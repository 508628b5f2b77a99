#include "planning/smartlearning/SmartLearningAddProgressWindow.h"

#include "platform/CProgressDlg.h"

void SmartLearningAddProgressWindow::SetMessage(const QString &text)
{
    window_.SetMessage(text);
}

void SmartLearningAddProgressWindow::SetProgress(qint64 done, qint64 total)
{
    if (total > 0)
        window_.SetProgress(done, total);
}

void SmartLearningAddProgressWindow::Close()
{
    window_.CloseAfter(0);
}
