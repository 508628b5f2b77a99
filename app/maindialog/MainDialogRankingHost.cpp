/*
 * Adapts the application and the main dialog to the ranking page's host interface. Each method
 * reads or writes one setting or option, or forwards a call to the application or the window.
 */
#include "app/maindialog/MainDialogRankingHost.h"

#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "platform/ShellOpen.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"

MainDialogRankingHost::MainDialogRankingHost(CZelApp &app, CZelDlg &dialog) : app_(app), dialog_(dialog) {}

PointInfoFile &MainDialogRankingHost::PointInfo()
{
    // A reference to the application's own object is returned, so the page works on the shared
    // statistics.
    return app_.PointInfo();
}

QString MainDialogRankingHost::PointInfoPath() const
{
    return app_.Settings()[SystemSetting::IrankDatafilePath].Value();
}

QString MainDialogRankingHost::UserName() const
{
    return app_.Settings()[SystemSetting::UserName].Value();
}

QString MainDialogRankingHost::RankingServer() const
{
    return app_.Settings()[SystemSetting::RankingServer].Value();
}

bool MainDialogRankingHost::AutoUpdate() const
{
    return app_.Options()[UserOption::RankingAutoUpdate].Value();
}

void MainDialogRankingHost::SetAutoUpdate(bool on)
{
    // Both setters write straight into the application's user options.
    app_.Options()[UserOption::RankingAutoUpdate].Set(on);
}

bool MainDialogRankingHost::AutoPopup() const
{
    return app_.Options()[UserOption::AutopopupEstimatePoint].Value();
}

void MainDialogRankingHost::SetAutoPopup(bool on)
{
    app_.Options()[UserOption::AutopopupEstimatePoint].Set(on);
}

void MainDialogRankingHost::SetStatusText(const QString &text)
{
    dialog_.SetStatusText(text);
}

void MainDialogRankingHost::UpdateGuideText()
{
    dialog_.UpdateGuideText();
}

bool MainDialogRankingHost::OpenInBrowser(const QString &url)
{
    // ShellOpen's result is passed back, so the page can tell whether the address was opened.
    return ShellOpen(url);
}
