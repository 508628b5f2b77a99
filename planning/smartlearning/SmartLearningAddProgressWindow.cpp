/*
 * Forwards progress from the adding thread to the progress window as queued calls that look up the
 * window's line and bar by their ids.
 */
#include "planning/smartlearning/SmartLearningAddProgressWindow.h"

#include "platform/CProgressDlg.h"
#include "platform/ControlIds.h"

#include <QLineEdit>
#include <QProgressBar>

void SmartLearningAddProgressWindow::SetMessage(const QString &text)
{
    CProgressDlg *window = &window_;
    QMetaObject::invokeMethod(
        window,
        [window, text] {
            if (auto *line = ControlIds::FindAs<QLineEdit>(window, CProgressDlg::kMessageId))
                line->setText(text);
        },
        Qt::QueuedConnection);
}

void SmartLearningAddProgressWindow::SetProgress(qint64 done, qint64 total)
{
    // A total of 0 or less is ignored so it is never divided by; otherwise done / total is scaled
    // to kRange, so 50 of 200 gives a quarter of it, and clamped there.
    if (total <= 0)
        return;
    CProgressDlg *window = &window_;
    const int value = int(done * CProgressDlg::kRange / total);
    QMetaObject::invokeMethod(
        window,
        [window, value] {
            if (auto *bar = ControlIds::FindAs<QProgressBar>(window, CProgressDlg::kProgressBarId))
                bar->setValue(qBound(0, value, CProgressDlg::kRange));
        },
        Qt::QueuedConnection);
}
