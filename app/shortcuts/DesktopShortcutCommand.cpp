/*
 * Makes a desktop shortcut in two steps. First the UI is asked for the count and the mode. A
 * DesktopShortcut built from them then writes its entry into the desktop folder, and the UI shows
 * either the failure message or the set path together with the written file's path. Cancelling the
 * options writes nothing and shows nothing.
 */
#include "app/shortcuts/DesktopShortcutCommand.h"

#include "app/shortcuts/DesktopShortcut.h"
#include "app/shortcuts/DesktopShortcutUi.h"

#include <QCoreApplication>
#include <QStandardPaths>

const QString DesktopShortcutCommand::kFailedMessage = QStringLiteral("ショートカットの作成に失敗しました。");

DesktopShortcutCommand::DesktopShortcutCommand(QString desktopFolder, QString programPath)
    : desktopFolder_(std::move(desktopFolder)), programPath_(std::move(programPath))
{
}

DesktopShortcutCommand DesktopShortcutCommand::ForThisProgram()
{
    return DesktopShortcutCommand(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                  QCoreApplication::applicationFilePath());
}

void DesktopShortcutCommand::Run(const QString &setPath, int questionCount, DesktopShortcutUi &ui) const
{
    // These two are read only after AskShortcutOptions returns true, which fills both.
    int count = 0;
    int modeIndex = 0;
    if (!ui.AskShortcutOptions(setPath, questionCount, count, modeIndex))
        return;
    const QString linkPath = DesktopShortcut(setPath, count, modeIndex).Write(desktopFolder_, programPath_);
    if (linkPath.isEmpty()) {
        ui.ShowMessage(kFailedMessage);
        return;
    }
    ui.ShowMessage(QStringLiteral("%1 へのショートカットをデスクトップに作成しました。\n\n(%2)").arg(setPath, linkPath));
}
