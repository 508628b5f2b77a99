#pragma once

#include "db/sqliteplus/Statement.h"

#include <QString>
#include <QtGlobal>

// What the result dialog needs besides the run's summary: the application's connection, the
// learner and the run's mode, the moment the levels are reckoned at, and the options it reads.
struct StudyResultContext
{
    sqliteplus::StatementPtr handle;
    int uid = -1;
    int mode = 0;
    qint64 nowSec = 0;

    // The run was started from the smart-learning page: its questions are on the list already.
    bool fromSmartLearningPage = false;
    // "add-to-smartlearninglist-after-learning". The dialog does not store it: its caller
    // stores CStudyResultDlg::AddToSmartListOption() once the dialog is accepted.
    bool addToSmartList = true;
    // "use-os-default-background-color" and "background-color" (a Windows colour value,
    // 0x00bbggrr).
    bool useOsDefaultBackgroundColor = false;
    int backgroundColor = 0xFFF1E2;
    // The study program's voice folder, which the question editor stores sound files relative to.
    QString voiceFolder;
};
