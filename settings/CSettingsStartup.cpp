/*
 * Opens the settings store, then builds and loads the two settings objects, turning each failure
 * into one shared message and a false result. OpenStore must succeed before either load, since
 * both loads use objects it creates.
 */
#include "settings/CSettingsStartup.h"

#include "platform/Trace.h"
#include "settings/CSettingsChooser.h"

const QString CSettingsStartup::kLoadFailedMessage = QStringLiteral("レジストリの読み込みに失敗しました。");

CSettingsStartup::CSettingsStartup(QString installFolder)
    : installFolder_(std::move(installFolder))
{
}

bool CSettingsStartup::OpenStore(CSettingsChooser &chooser)
{
    try {
        store_ = std::make_unique<CRegistryStore>(QStringLiteral("Orvane Labs"), QStringLiteral("ZEL7"));
    } catch (const QString &failure) {
        TraceErrorPrintf("%s\n", qPrintable(failure));
        return Fail(chooser);
    }
    system_ = std::make_unique<CSystemSettings>(store_.get(), installFolder_);
    options_ = std::make_unique<CUserOptions>(store_.get(), *system_);
    return true;
}

bool CSettingsStartup::LoadSystemSettings(CSettingsChooser &chooser)
{
    TracePrintf("next : load registry entries(system)\n");
    // Fail always returns false, so the || keeps the load's own result and shows the message only
    // when the load returned false.
    return system_->Load(chooser) || Fail(chooser);
}

bool CSettingsStartup::LoadUserOptions(CSettingsChooser &chooser)
{
    TracePrintf("next : load registry entries(user)\n");
    return options_->Load(chooser) || Fail(chooser);
}

bool CSettingsStartup::Fail(CSettingsChooser &chooser)
{
    chooser.ShowMessage(kLoadFailedMessage, QStringLiteral("ZEL"));
    return false;
}
