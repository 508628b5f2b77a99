#pragma once

#include "app/shortcuts/DesktopShortcutUi.h"

class QWidget;

// The desktop shortcut's options dialog and messages, owned by the main window.
class DesktopShortcutDialogs : public DesktopShortcutUi
{
public:
    explicit DesktopShortcutDialogs(QWidget *owner) : owner_(owner) {}

    bool AskShortcutOptions(const QString &setPath, int questionCount, int &count, int &modeIndex) override;
    void ShowMessage(const QString &text) override;

private:
    QWidget *owner_;
};
