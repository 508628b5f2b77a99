/*
 * Connects the run-save worker to the application. Its setup takes the pending folder inside the
 * options folder, the point info, the rank data file path and the default random source. This
 * object serves as both the message sink and the notice sink, forwarding to the start-up ports.
 * Because ports_ is declared before worker_, it is set before the worker lands pending runs in the
 * constructor.
 */
#include "app/startup/AppRunSaver.h"

#include "app/CZelApp.h"
#include "app/startup/StartupPorts.h"
#include "platform/RandomSource.h"
#include "settings/CStringSettingItem.h"
#include "study/PendingRunFolder.h"

namespace {

const QString kCaption = QStringLiteral("ZEL7");

RunSaveWorker::Setup WorkerSetup(CZelApp &app, RunMessageSink &messages, RunNoticeSink &notices)
{
    const CSystemSettings &system = app.Settings();
    RunSaveWorker::Setup setup{
        PendingRunFolder::InOptionsFolder(system[SystemSetting::RegistryInifileFolderPath].Value()),
        messages,
        app.PointInfo(),
        system[SystemSetting::IrankDatafilePath].Value(),
        RandomSource::Default(),
    };
    setup.notices = &notices;
    return setup;
}

} // namespace

AppRunSaver::AppRunSaver(CZelApp &app, StartupPorts &ports)
    : ports_(ports)
    , worker_(WorkerSetup(app, *this, *this))
{
    worker_.LandPendingRuns();
}

void AppRunSaver::ShowError(const QString &text)
{
    ports_.ShowError(text);
}

void AppRunSaver::ShowInformation(const QString &text)
{
    ports_.ShowMessage(text, kCaption);
}
