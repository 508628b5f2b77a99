#pragma once

#include <QString>

// What making a desktop shortcut needs of the main window: the shortcut's options and the
// messages that tell how it went.
class DesktopShortcutUi
{
public:
    virtual ~DesktopShortcutUi() = default;

    // The shortcut options dialog for the set with questionCount questions: the count as
    // typed and the place of the mode in its list; false when cancelled.
    virtual bool AskShortcutOptions(const QString &setPath, int questionCount, int &count, int &modeIndex) = 0;
    // A message owned by the main window, with the program's title as caption.
    virtual void ShowMessage(const QString &text) = 0;
};
