/*
 * Implements the start-up ports with Qt windows: a splash, message boxes, the learner chooser and
 * the main dialog. Every message or question runs through WithSplashAside, which hides a visible
 * splash, runs the showing code and then shows the splash again, so the splash never covers a
 * modal box. The two nested question classes wrap the settings and database dialogs in the same
 * way. They are built once in the constructor and handed out by reference. RunMainDialog closes
 * the splash in one of two ways, depending on autorun, and returns the tab to be saved.
 */
#include "app/CZelAppWindows.h"

#include "app/learners/CSelectUserDlg.h"
#include "app/startup/CSplashDlg.h"
#include "app/CZelApp.h"
#include "app/maindialog/CZelDlg.h"
#include "app/startup/DatabaseOpenerDialogs.h"
#include "settings/CIntSettingItem.h"
#include "app/startup/CSettingsChooserDialogs.h"
#include "settings/CStringSettingItem.h"
#include "settings/CUserOptions.h"
#include "platform/CErrorMessage.h"
#include "db/LockPatience.h"

#include <QMessageBox>
#include <QTimer>

namespace {

int ShowBox(QMessageBox::Icon icon, const QString &text, const QString &caption)
{
    // Application-modal, so the learner answers before any other window of the program reacts.
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

} // namespace

// The settings checks' questions, with the splash out of the way.
class CZelAppWindows::SettingsQuestionDialogs : public CSettingsChooser
{
public:
    explicit SettingsQuestionDialogs(CZelAppWindows &windows) : windows_(windows) {}

    void ShowMessage(const QString &text, const QString &caption) override
    {
        windows_.WithSplashAside([&] { dialogs_.ShowMessage(text, caption); });
    }
    bool ChooseFolder(const QString &startFolder, QString &chosen) override
    {
        bool answered = false;
        // The answer leaves the lambda through a captured reference, because WithSplashAside
        // returns nothing.
        windows_.WithSplashAside([&] { answered = dialogs_.ChooseFolder(startFolder, chosen); });
        return answered;
    }
    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
    {
        bool answered = false;
        windows_.WithSplashAside([&] { answered = dialogs_.ChooseExistingFile(question, chosen); });
        return answered;
    }

private:
    CZelAppWindows &windows_;
    CSettingsChooserDialogs dialogs_;
};

// The database opening's messages and file question, with the splash out of the way.
class CZelAppWindows::DatabaseQuestionDialogs : public DatabaseOpenerUi
{
public:
    // The database dialogs get the shared error box, so ShowError uses the program's one error
    // window.
    DatabaseQuestionDialogs(CZelAppWindows &windows, CErrorMessage &errorMessage)
        : windows_(windows), dialogs_(errorMessage)
    {
    }

    void ShowMessage(const QString &text, const QString &caption) override
    {
        windows_.WithSplashAside([&] { dialogs_.ShowMessage(text, caption); });
    }
    void ShowError(const QString &text) override
    {
        windows_.WithSplashAside([&] { dialogs_.ShowError(text); });
    }
    bool ChooseExistingFile(const FileQuestion &question, QString &chosen) override
    {
        bool answered = false;
        windows_.WithSplashAside([&] { answered = dialogs_.ChooseExistingFile(question, chosen); });
        return answered;
    }

private:
    CZelAppWindows &windows_;
    DatabaseOpenerDialogs dialogs_;
};

// Both question objects hold a reference back to this object and live exactly as long as it. Until
// CreateSplash runs, splash_ is null, and every splash method here does nothing.
CZelAppWindows::CZelAppWindows(CErrorMessage &errorMessage)
    : errorMessage_(errorMessage)
    , settingsQuestions_(std::make_unique<SettingsQuestionDialogs>(*this))
    , databaseQuestions_(std::make_unique<DatabaseQuestionDialogs>(*this, errorMessage))
{
}

CZelAppWindows::~CZelAppWindows() = default;

CSettingsChooser &CZelAppWindows::SettingsQuestions()
{
    return *settingsQuestions_;
}

DatabaseOpenerUi &CZelAppWindows::DatabaseQuestions()
{
    return *databaseQuestions_;
}

void CZelAppWindows::CreateSplash()
{
    splash_ = std::make_unique<CSplashDlg>();
    splash_->Create();
    // Processes pending events once the splash exists, so it is drawn before start-up goes on.
    splash_->PumpMessages();
}

void CZelAppWindows::SetSplashText(const QString &text)
{
    if (splash_)
        splash_->SetStatusText(text);
}

void CZelAppWindows::HideSplash()
{
    if (splash_ && splash_->Exists())
        splash_->hide();
}

void CZelAppWindows::ShowSplash()
{
    if (splash_ && splash_->Exists())
        splash_->show();
}

void CZelAppWindows::CloseSplash()
{
    // MyExit(0) closes at once; CloseSplashAfter passes a delay instead.
    if (splash_ && splash_->Exists())
        splash_->MyExit(0);
}

void CZelAppWindows::CloseSplashAfter(int milliseconds)
{
    if (splash_)
        splash_->MyExit(milliseconds);
}

void CZelAppWindows::RunBesideNote(const std::function<void()> &work)
{
    // The work serves the program's events while it waits, this timer's among them.
    bool setAside = false;
    // A single-shot timer. If the work is still running after kNoteDelayMsec, the timeout hides a
    // visible splash and records that in setAside. Work that finishes sooner stops the timer
    // before it fires, and the splash stays as it was.
    QTimer aside;
    aside.setSingleShot(true);
    QObject::connect(&aside, &QTimer::timeout, [this, &setAside] {
        setAside = splash_ && splash_->Exists() && splash_->isVisible();
        if (setAside)
            splash_->hide();
    });
    aside.start(kNoteDelayMsec);
    work();
    // Stopped before restoring, so a late timeout cannot hide the splash after the work has
    // returned. The splash is shown again only if the timer actually hid it.
    aside.stop();
    if (setAside)
        ShowSplash();
}

void CZelAppWindows::WithSplashAside(const std::function<void()> &show)
{
    // Visibility is taken at the moment of showing. A splash that is already hidden or was never
    // created stays that way after show returns.
    const bool wasShown = splash_ && splash_->Exists() && splash_->isVisible();
    if (wasShown)
        splash_->hide();
    show();
    if (wasShown)
        ShowSplash();
}

void CZelAppWindows::ShowMessage(const QString &text, const QString &caption)
{
    WithSplashAside([&] { ShowBox(QMessageBox::NoIcon, text, caption); });
}

void CZelAppWindows::ShowErrorBox(const QString &text, const QString &caption)
{
    WithSplashAside([&] { ShowBox(QMessageBox::Critical, text, caption); });
}

void CZelAppWindows::ShowError(const QString &text)
{
    WithSplashAside([&] { errorMessage_.Show(text); });
}

void CZelAppWindows::ShowWelcome(const QString &text)
{
    WithSplashAside([&] {
        // Unlike ShowBox, this box has a fixed caption and stays above other windows.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Zelvo"), text, QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    });
}

bool CZelAppWindows::ChooseUserName(const QStringList &names, QString &chosen)
{
    bool accepted = false;
    WithSplashAside([&] {
        CSelectUserDlg dialog(names);
        accepted = dialog.exec() == QDialog::Accepted;
        // chosen is written only on acceptance, so a cancel leaves the caller's value untouched.
        if (accepted)
            chosen = dialog.UserName();
    });
    return accepted;
}

int CZelAppWindows::RunMainDialog(CZelApp &app)
{
    CZelDlg dialog(app);
    // The dialog reports its start-up progress to the splash and can close it itself through these
    // handlers.
    dialog.SetSplashHandlers([this](const QString &text) { SetSplashText(text); }, [this] { CloseSplash(); });
    // When OnInitDialog fails, the dialog never runs, so ActiveTab decides whether the saved tab
    // is kept.
    if (dialog.OnInitDialog()) {
        if (app.Autorun().autorun) {
            // The study of the command line runs before the window shows itself.
            CloseSplash();
            dialog.RunAutorun();
        } else if (splash_ && splash_->Exists()) {
            splash_->SetStatusText(std::nullopt);
            splash_->MyExit(1000);
        }
        dialog.exec();
    }
    // A window that never chose a tab leaves the learner's tab as it was.
    return dialog.ActiveTab() >= 0 ? dialog.ActiveTab() : app.Options()[UserOption::LastSelectedTabId].Value();
}
