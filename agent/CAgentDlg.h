#pragma once

#include "agent/AgentController.h"
#include "agent/AgentView.h"

#include <QDialog>
#include <QIcon>

class AgentCharacterWindow;
class CopyDataServer;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;

// The agent's main window: hidden in normal use, shown as the pronunciation test window. It
// owns the request receiver, the character, the tray icon and its menu.
class CAgentDlg : public QDialog, public AgentView
{
    Q_OBJECT
public:
    static constexpr int kTestTextId = 1030;
    static constexpr int kSpeakButtonId = 1009;
    static constexpr int kMaxTestText = 1023;
    static const QString kReceiverName;

    struct Options
    {
        QString langModesPath;
        QString preferencesPath;
        // When set, speech goes to this WAV file instead of the sound device.
        QString speechWavPath;
    };

    explicit CAgentDlg(const Options &options, QWidget *parent = nullptr);
    ~CAgentDlg() override;

    // Starts receiving requests, reads the language file, adds the tray icon and loads the
    // character shortly after. False when the request socket cannot be opened.
    bool Initialize();

    AgentController &Controller() { return *m_controller; }
    AgentCharacterWindow &Character() { return *m_character; }
    QMenu *TrayMenu() const { return m_trayMenu; }
    QString TestText() const;

    void ShowMessage(const QString &text) override;
    void BringToFront() override;
    void CloseProgram() override;

    void OnExit();
    void OnShowTestWindow();
    void OnAbout();
    void OnSpeechOutputPage();
    void OnChangeCharacter();
    void OnSpeak();

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildTrayMenu();
    void FillLanguageMenu();
    void UpdateTrayTip();
    void AddTrayIcon();

    Options m_options;
    QIcon m_icon;
    AgentCharacterWindow *m_character;
    AgentController *m_controller;
    CopyDataServer *m_server;
    QLineEdit *m_testText;
    QPushButton *m_speakButton;
    QSystemTrayIcon *m_tray;
    QMenu *m_trayMenu;
    QMenu *m_languageMenu = nullptr;
};
