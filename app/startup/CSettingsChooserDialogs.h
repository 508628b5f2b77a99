#pragma once

#include "settings/CSettingsChooser.h"

// The questions of the settings checks as the learner's dialogs: message boxes without
// owner, the folder chooser and the open-file chooser.
class CSettingsChooserDialogs : public CSettingsChooser
{
public:
    void ShowMessage(const QString &text, const QString &caption) override;
    bool ChooseFolder(const QString &startFolder, QString &chosen) override;
    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override;
};
