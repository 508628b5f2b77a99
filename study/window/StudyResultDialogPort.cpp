/*
 * Builds the result dialog's context from the port's settings and the learner's options, and runs
 * the dialog modally. Once the dialog is accepted, it stores the dialog's smart-list check box
 * back into the options and answers whether the run is added to the list.
 */
#include "study/window/StudyResultDialogPort.h"

#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CUserOptions.h"
#include "db/sqliteplus/Connection.h"

#include <QDateTime>

namespace {

namespace O = UserOption;

} // namespace

StudyResultDialogPort::StudyResultDialogPort(Settings settings)
    : settings_(std::move(settings))
{
}

bool StudyResultDialogPort::ShowResult(QWidget *studyWindow, int mode, const StudyRunSummary &summary)
{
    CUserOptions &options = settings_.options;
    StudyResultContext context;
    // The dialog gets a fresh statement on the application's connection as part of its context.
    context.handle = sqliteplus::NewStatement(settings_.connection);
    context.uid = settings_.uid;
    context.mode = mode;
    // The current time in seconds since the epoch, taken as the dialog opens.
    context.nowSec = QDateTime::currentSecsSinceEpoch();
    context.fromSmartLearningPage = settings_.fromSmartLearningPage;
    context.addToSmartList = options[O::AddToSmartlearninglistAfterLearning].Value();
    context.useOsDefaultBackgroundColor = options[O::UseOsDefaultBackgroundColor].Value();
    context.backgroundColor = options[O::BackgroundColor].Value();
    context.voiceFolder = settings_.voiceFolder;

    CStudyResultDlg dialog(summary, std::move(context), studyWindow);
    // A cancelled dialog leaves the stored option as it was and adds nothing to the list.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options[O::AddToSmartlearninglistAfterLearning].Set(dialog.AddToSmartListOption());
    return dialog.AddsRunToSmartList();
}
