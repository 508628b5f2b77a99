#include "app/startup/AppRunSaver.h"

#include "app/CZelApp.h"
#include "app/startup/StartupPorts.h"
#include "platform/RandomSource.h"
#include "settings/CStringSettingItem.h"
#include "study/PendingRunFolder.h"

namespace {

RunSaveWorker::Setup WorkerSetup(CZelApp &app, RunMessageSink &messages)
{
    const CSystemSettings &system = app.Settings();
    return RunSaveWorker::Setup{
        PendingRunFolder::InOptionsFolder(system[SystemSetting::RegistryInifileFolderPath].Value()),
        messages,
        app.PointInfo(),
        system[SystemSetting::IrankDatafilePath].Value(),
        RandomSource::Default(),
    };
}

} // namespace

AppRunSaver::AppRunSaver(CZelApp &app, StartupPorts &ports)
    : ports_(ports)
    , worker_(WorkerSetup(app, *this))
{
    worker_.LandPendingRuns();
}

void AppRunSaver::ShowError(const QString &text)
{
    ports_.ShowError(text);
}
