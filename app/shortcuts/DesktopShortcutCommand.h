#pragma once

#include <QString>

class DesktopShortcutUi;

// The command that makes a desktop shortcut for a question set: asks for its options,
// writes it into the desktop folder and tells where it went.
class DesktopShortcutCommand
{
public:
    static const QString kFailedMessage;

    // desktopFolder receives the shortcut; programPath is the study program's absolute path.
    DesktopShortcutCommand(QString desktopFolder, QString programPath);

    // The desktop folder and the running program of this session.
    static DesktopShortcutCommand ForThisProgram();

    void Run(const QString &setPath, int questionCount, DesktopShortcutUi &ui) const;

private:
    QString desktopFolder_;
    QString programPath_;
};
