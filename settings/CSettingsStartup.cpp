#include "settings/CSettingsStartup.h"

#include "settings/CSettingsChooser.h"

#include <cstdio>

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
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return Fail(chooser);
    }
    system_ = std::make_unique<CSystemSettings>(store_.get(), installFolder_);
    options_ = std::make_unique<CUserOptions>(store_.get(), *system_);
    return true;
}

bool CSettingsStartup::LoadSystemSettings(CSettingsChooser &chooser)
{
    std::printf("next : load registry entries(system)\n");
    return system_->Load(chooser) || Fail(chooser);
}

bool CSettingsStartup::LoadUserOptions(CSettingsChooser &chooser)
{
    std::printf("next : load registry entries(user)\n");
    return options_->Load(chooser) || Fail(chooser);
}

bool CSettingsStartup::Fail(CSettingsChooser &chooser)
{
    chooser.ShowMessage(kLoadFailedMessage, QStringLiteral("ZEL"));
    return false;
}
