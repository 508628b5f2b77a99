/*
 * Static help-menu commands that open the manual page, the readme in the install folder, the
 * maker's site and the about box.
 */
#include "app/maindialog/MainDialogHelpCommands.h"

#include "app/maindialog/CZelDlg.h"
#include "platform/CAboutDlg.h"
#include "platform/FileUtils.h"
#include "platform/ShellOpen.h"
#include "tools/HelpViewer.h"

#include <QMessageBox>

void MainDialogHelpCommands::Help()
{
    HelpViewer::Open(QStringLiteral("top.html"));
}

void MainDialogHelpCommands::Readme()
{
    // The readme's name is appended directly to the install folder, so GetInstallFolder's result
    // must end with a separator.
    ShellOpen(GetInstallFolder() + QStringLiteral("Readme.txt"));
}

void MainDialogHelpCommands::HomePage(QWidget *owner)
{
    if (QMessageBox::question(owner, QStringLiteral("Open URL"), QStringLiteral("作者のサイトを開きますか？"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The site address gets a query naming the program and CZelDlg::kVersion, and it is opened
    // only after a Yes.
    ShellOpen(CAboutDlg::kMakerAddress + QStringLiteral("?t=r:ZEL") + CZelDlg::kVersion);
}

void MainDialogHelpCommands::About(CZelDlg &dialog)
{
    CAboutDlg about(&dialog);
    about.exec();
    dialog.SetTitle();
}
