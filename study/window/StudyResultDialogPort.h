#pragma once

#include "study/result/CStudyResultDlg.h"
#include "study/window/StudyResultPort.h"

class CUserOptions;

namespace sqliteplus { class Connection; }

// Shows the result dialog of a finished run over the study window. The dialog reads the
// learner's options and, once accepted, its check box becomes the learner's choice of
// adding the run's questions to the smart-learning list; the addition itself is written
// with the run's records.
class StudyResultDialogPort : public StudyResultPort
{
public:
    struct Settings
    {
        // The application's connection, on which the levels are read.
        sqliteplus::Connection &connection;
        CUserOptions &options;
        int uid = -1;
        // The run was started from the smart-learning page.
        bool fromSmartLearningPage = false;
        // The study program's voice folder, for the question editor the list opens.
        QString voiceFolder;
    };

    explicit StudyResultDialogPort(Settings settings);

    bool ShowResult(QWidget *studyWindow, int mode, const StudyRunSummary &summary) override;

private:
    Settings settings_;
};
