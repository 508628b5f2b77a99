#include "study/window/CStudyDlgRunner.h"

#include "study/window/CStudyDlg.h"

#include <QWidget>

namespace {

// Minimises the window for its lifetime and then gives it back its former state.
class MinimisedWhileRunning
{
public:
    explicit MinimisedWhileRunning(QWidget *window)
        : window_(window)
    {
        if (!window_)
            return;
        former_ = window_->windowState();
        window_->setWindowState(former_ | Qt::WindowMinimized);
    }
    ~MinimisedWhileRunning()
    {
        if (!window_)
            return;
        window_->setWindowState(former_ & ~Qt::WindowMinimized);
        window_->raise();
        window_->activateWindow();
    }
    MinimisedWhileRunning(const MinimisedWhileRunning &) = delete;
    MinimisedWhileRunning &operator=(const MinimisedWhileRunning &) = delete;

private:
    QPointer<QWidget> window_;
    Qt::WindowStates former_;
};

} // namespace

CStudyDlgRunner::CStudyDlgRunner(QWidget *mainWindow, StudyWindowServices services)
    : mainWindow_(mainWindow)
    , services_(std::move(services))
{
}

StudyDialogOutcome CStudyDlgRunner::RunStudyDialog(StudyRunParams &params)
{
    MinimisedWhileRunning minimised(mainWindow_);
    // A window of its own, not a child of the minimised one, which would hide it too.
    CStudyDlg dialog(params, services_);
    dialog.exec();
    const std::optional<StudyRunEnd> end = dialog.RunEnd();
    StudyDialogOutcome outcome;
    outcome.aborted = end == StudyRunEnd::Exited;
    // A run whose records wait for the database was finished all the same.
    outcome.accepted = end == StudyRunEnd::Saved || end == StudyRunEnd::Pending || outcome.aborted;
    return outcome;
}
