#pragma once

#include "study/RunStartPorts.h"
#include "study/window/StudyWindowServices.h"

#include <QPointer>

class QWidget;

// Runs the study window modally for the run starter. The window the run was started from
// is minimised while the run lasts and shown again as it was once the run has ended.
class CStudyDlgRunner : public StudyDialogRunner
{
public:
    // mainWindow may be none (a run started without a main window).
    CStudyDlgRunner(QWidget *mainWindow, StudyWindowServices services);

    StudyDialogOutcome RunStudyDialog(StudyRunParams &params) override;

private:
    QPointer<QWidget> mainWindow_;
    StudyWindowServices services_;
};
