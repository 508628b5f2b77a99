#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CSettingsChooser;
class CZelApp;
class DatabaseOpenerUi;

// Everything the study program's start-up and exit show: the splash window, messages, the
// learner's questions and the main window. The program answers with its windows
// (CZelAppWindows); tests answer from a script and record what was shown.
class StartupPorts
{
public:
    virtual ~StartupPorts() = default;

    // The questions of the settings checks and of the database opening.
    virtual CSettingsChooser &SettingsQuestions() = 0;
    virtual DatabaseOpenerUi &DatabaseQuestions() = 0;

    virtual void CreateSplash() = 0;
    // Shows the text on the splash (and traces it), also once the splash has closed.
    virtual void SetSplashText(const QString &text) = 0;
    virtual void HideSplash() = 0;
    virtual void ShowSplash() = 0;
    virtual void CloseSplash() = 0;
    virtual void CloseSplashAfter(int milliseconds) = 0;
    // Runs work that may wait for another program's lock behind a note of its own, modal
    // over every window of the program: the splash, which stays above them all, steps aside
    // once the work has lasted as long as the note waits before it shows, and comes back
    // after. Work that ends sooner leaves the splash as it was.
    virtual void RunBesideNote(const std::function<void()> &work) = 0;

    // A message box without owner, OK only; the caption as given, even empty.
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    // The same with the error icon.
    virtual void ShowErrorBox(const QString &text, const QString &caption) = 0;
    // The application's error box (caption "Error!").
    virtual void ShowError(const QString &text) = 0;
    // The first run's welcome: caption "Zelvo", information icon, in front of every window.
    virtual void ShowWelcome(const QString &text) = 0;
    // The learner's name, typed or chosen among names; false when cancelled.
    virtual bool ChooseUserName(const QStringList &names, QString &chosen) = 0;

    // Runs the main window until the learner closes it; the index of its active tab.
    virtual int RunMainDialog(CZelApp &app) = 0;
};
