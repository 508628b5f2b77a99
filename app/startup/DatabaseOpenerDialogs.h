#pragma once

#include "app/startup/DatabaseOpener.h"

class CErrorMessage;

// The database opener's questions as the learner's dialogs: message boxes without owner,
// the application's error box and the open-file chooser.
class DatabaseOpenerDialogs : public DatabaseOpenerUi
{
public:
    explicit DatabaseOpenerDialogs(CErrorMessage &errorMessage) : errorMessage_(errorMessage) {}

    void ShowMessage(const QString &text, const QString &caption) override;
    void ShowError(const QString &text) override;
    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override;

private:
    CErrorMessage &errorMessage_;
};
