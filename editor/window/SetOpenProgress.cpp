#include "editor/window/SetOpenProgress.h"

#include "platform/CProgressDlg.h"

#include <QApplication>
#include <QWindow>

SetOpenProgress::SetOpenProgress(PaintThrottle::Clock clock, QWidget *mainWindow)
    : pace_(std::move(clock)), mainWindow_(mainWindow)
{
}

SetOpenProgress::~SetOpenProgress()
{
    if (!window_)
        return;
    window_->CloseAfter(0);
    mainWindow_->setEnabled(true);
    if (focus_)
        focus_->setFocus(Qt::OtherFocusReason);
}

void SetOpenProgress::OpenWindow()
{
    focus_ = QApplication::focusWidget();
    mainWindow_->setEnabled(false);
    window_ = std::make_unique<CProgressDlg>();
    // Kept above the main window, which the desktop still lets the maker click on.
    window_->winId();
    window_->windowHandle()->setTransientParent(mainWindow_->windowHandle());
    window_->Create();
    // The window's cancel button needs the normal cursor while it is up.
    QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

bool SetOpenProgress::Report(const QString &text, qint64 done, qint64 total)
{
    if (stopped_)
        return false;
    if (!window_) {
        if (!pace_.OpenDue())
            return true;
        OpenWindow();
    } else if (!pace_.UpdateDue()) {
        return !window_->IsCancelled();
    }
    // The first open of a set does not know its length: the bar then moves without a share
    // rather than standing at 0 %.
    if (total > 0)
        window_->SetProgress(done, total);
    else
        window_->ShowBusy();
    return window_->SetMessage(text) && !stopped_;
}
