#pragma once

#include "app/startup/StartupPorts.h"

#include <functional>
#include <memory>

class CErrorMessage;
class CSplashDlg;

// What the application object shows while it starts, runs and exits: the splash, the
// message boxes, the learner's questions and the main window. The splash stays above every
// other window of the program, so it steps aside while a message or a question is shown.
class CZelAppWindows : public StartupPorts
{
public:
    explicit CZelAppWindows(CErrorMessage &errorMessage);
    ~CZelAppWindows() override;

    CSettingsChooser &SettingsQuestions() override;
    DatabaseOpenerUi &DatabaseQuestions() override;

    void CreateSplash() override;
    void SetSplashText(const QString &text) override;
    void HideSplash() override;
    void ShowSplash() override;
    void CloseSplash() override;
    void CloseSplashAfter(int milliseconds) override;
    void RunBesideNote(const std::function<void()> &work) override;

    void ShowMessage(const QString &text, const QString &caption) override;
    void ShowErrorBox(const QString &text, const QString &caption) override;
    void ShowError(const QString &text) override;
    void ShowWelcome(const QString &text) override;
    bool ChooseUserName(const QStringList &names, QString &chosen) override;

    int RunMainDialog(CZelApp &app) override;

    // Runs show, which shows a window in front of the program, with the splash hidden
    // meanwhile when it was shown.
    void WithSplashAside(const std::function<void()> &show);

private:
    class SettingsQuestionDialogs;
    class DatabaseQuestionDialogs;

    CErrorMessage &errorMessage_;
    std::unique_ptr<CSplashDlg> splash_;
    std::unique_ptr<SettingsQuestionDialogs> settingsQuestions_;
    std::unique_ptr<DatabaseQuestionDialogs> databaseQuestions_;
};
