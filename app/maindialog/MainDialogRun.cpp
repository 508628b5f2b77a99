/*
 * Owns the speech outputs, the speech router built on them, the question context menu and the PDIC
 * registry used by the main dialog's runs. They are built in that member order because each one
 * uses those before it. StartReply gathers the application's connection, settings, options and
 * services into a study window runner, and hands the chosen questions to a RunStarter. Errors and
 * speech checks come back to this object through its two private interfaces. The voice route
 * options are read from the application again each time Speech is called.
 */
#include "app/maindialog/MainDialogRun.h"

#include "app/CZelApp.h"
#include "app/options/AppOptionsDialog.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "platform/StartProcess.h"
#include "platform/RandomSource.h"
#include "study/RunStarter.h"
#include "study/window/CStudyDlgRunner.h"
#include "study/window/StudyAgentPreparation.h"
#include "study/window/StudyResultDialogPort.h"

namespace {

// Gathers the voice folder setting and three voice switches into one route; every call reads them
// afresh.
SpeechRouteOptions RouteOptions(const CZelApp &app)
{
    const CUserOptions &options = app.Options();
    SpeechRouteOptions route;
    route.wavVoiceFolder = app.Settings()[SystemSetting::WavVoiceFolder].Value();
    route.useWavVoice = options[UserOption::UseWavVoice].Value();
    route.useAutoAssignedVoicefile = options[UserOption::UseAutoAssignedVoicefile].Value();
    route.useAgentVoice = options[UserOption::UseAgentVoice].Value();
    return route;
}

} // namespace

MainDialogRun::MainDialogRun(CZelApp &app, CSoundPlayer &player)
    : app_(app)
    , player_(player)
    , outputs_(app.Voice(), app.Agent(), &player)
    , speech_(outputs_, RouteOptions(app))
    , questionMenu_(speech_, outputs_, app.WebDicts())
{
}

SpeechRouter &MainDialogRun::Speech()
{
    // The learner may have changed the voice options since the last use.
    speech_.SetOptions(RouteOptions(app_));
    return speech_;
}

bool MainDialogRun::StartReply(QWidget *mainWindow, const QString &title, const std::vector<int> &qids,
                               bool fromSmartLearningPage)
{
    CUserOptions &options = app_.Options();
    const CSystemSettings &system = app_.Settings();
    // fromSmartLearningPage goes into the result dialog's settings, together with the learner id
    // and the voice folder.
    StudyResultDialogPort result(StudyResultDialogPort::Settings{
        app_.Connection(), options, app_.Context().uid, fromSmartLearningPage, system[SystemSetting::WavVoiceFolder].Value()});
    // The call to Speech() here also refreshes the route options before the run starts.
    StudyWindowServices services{app_.Connection(),
                                 system,
                                 options,
                                 app_.Context(),
                                 &app_.Pronounce(),
                                 Speech(),
                                 &player_,
                                 *this,
                                 app_.RunSaver(),
                                 result,
                                 RandomSource::Default(),
                                 StudyAgentPreparation(app_.Agent()),
                                 &questionMenu_,
                                 &pdic_,
                                 [](const QString &program, const QString &folder) {
                                     // PDIC runs on beside the program, started without a shell.
                                     return StartProcess(program, {}, folder);
                                 }};
    // The study window opens the options dialog on demand, and it shares the main dialog's sound
    // player.
    services.openOptions = [this](QWidget *owner) { return RunOptionsDialog(app_, &player_, owner); };
    CStudyDlgRunner dialog(mainWindow, services);
    RunStarter::Options startOptions;
    startOptions.randomMistakeReply = options[UserOption::RandomMistakeReply].Value();
    // This object serves as both the message sink and the speech check. The starter's result, true
    // when the run was finished, is returned.
    RunStarter starter(app_.Connection(), app_.Context(), startOptions, *this, *this, dialog);
    return starter.StartReply(title, qids);
}

void MainDialogRun::ShowError(const QString &text)
{
    // Errors are shown through the application's error message box.
    app_.ErrorMessage().Show(text);
}

bool MainDialogRun::CheckSpeechForMode(int mid)
{
    return app_.CheckSpeechForMode(mid);
}
