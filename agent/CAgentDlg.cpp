/*
 * Joins the request receiver, the controller, the character window and the tray into one agent
 * program. Each message from CopyDataServer becomes an AgentRequest queued on the controller, the
 * character's own commands go to the controller directly, and every state change refreshes the
 * tray tip. The dialog is also the test window and the controller's AgentView: it shows messages,
 * raises itself only when visible, and ends the program with a queued quit.
 */
#include "agent/CAgentDlg.h"

#include "agent/AgentCharacterWindow.h"
#include "agent/AgentPropertySheet.h"
#include "agent/CAgentAboutDlg.h"
#include "agent/CopyDataServer.h"
#include "platform/Trace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

const QString CAgentDlg::kReceiverName = QStringLiteral("ZelAgentSpeaker");

namespace {

const QString kTitle = QStringLiteral("ZelAgent");
constexpr int kStartDelayMs = 10;

} // namespace

CAgentDlg::CAgentDlg(const Options &options, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
    , m_icon(QStringLiteral(":/agent/agent-icon.png"))
    , m_character(new AgentCharacterWindow(options.preferencesPath))
    , m_server(new CopyDataServer(this))
    , m_testText(new QLineEdit(this))
    , m_speakButton(new QPushButton(QStringLiteral("&Speak"), this))
    , m_tray(new QSystemTrayIcon(this))
    , m_trayMenu(new QMenu(this))
{
    setWindowTitle(kTitle);
    setWindowIcon(m_icon);
    // Made after the character, since it works on it and on this dialog as its view.
    m_controller = new AgentController(*m_character, *this, this);
    m_character->Voice().Engine().SetWavOutput(options.speechWavPath);

    m_testText->setProperty("controlId", kTestTextId);
    m_testText->setMaxLength(kMaxTestText);
    m_testText->setText(QStringLiteral("Hello"));
    m_testText->setMinimumWidth(280);
    m_speakButton->setProperty("controlId", kSpeakButtonId);
    // A plain button: Enter belongs to the dialog, as in the window's design.
    m_speakButton->setAutoDefault(false);
    connect(m_speakButton, &QPushButton::clicked, this, &CAgentDlg::OnSpeak);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_testText);
    layout->addWidget(m_speakButton);

    connect(m_server, &CopyDataServer::MessageReceived, this,
            [this](const CopyDataMessage &message) { m_controller->Enqueue(AgentRequest::FromMessage(message)); });
    connect(m_character, &AgentCharacterWindow::CommandChosen, m_controller, &AgentController::OnAgentCommand);
    connect(m_controller, &AgentController::StateChanged, this, &CAgentDlg::UpdateTrayTip);
    BuildTrayMenu();
}

CAgentDlg::~CAgentDlg()
{
    // Queued requests are dropped; the character goes away with its window.
    m_controller->UnloadAgentCharacter();
    m_tray->hide();
    // The character window has no parent, so it is deleted here by hand, after the controller has
    // unloaded it.
    delete m_character;
}

bool CAgentDlg::Initialize()
{
    QString error;
    const bool listening = m_server->Listen(kReceiverName, &error);
    // A failure is only traced and reported by the return value; languages, tray and character are
    // still set up.
    if (!listening)
        TraceErrorPrintf("CAgentDlg::Initialize() : %s\n", qPrintable(error));
    QList<AgentLangMode> languages;
    AgentLangMode::LoadLangModes(m_options.langModesPath, languages);
    m_controller->SetLanguages(languages);
    AddTrayIcon();
    // Runs once the event loop is going: the window is hidden, then the character is loaded.
    QTimer::singleShot(kStartDelayMs, this, [this] {
        hide();
        m_controller->LoadAgentCharacter();
    });
    return listening;
}

void CAgentDlg::AddTrayIcon()
{
    m_tray->setIcon(m_icon);
    m_tray->setContextMenu(m_trayMenu);
    UpdateTrayTip();
    // A single click opens the menu at the cursor; the context menu covers the other click.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_trayMenu->popup(QCursor::pos());
    });
    // Where no tray exists the agent goes on without one; the study program drives it.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

void CAgentDlg::BuildTrayMenu()
{
    QMenu *advanced = m_trayMenu->addMenu(QStringLiteral("高度な操作(&A)"));
    advanced->addAction(QStringLiteral("ロード(&L)"), m_controller, &AgentController::LoadAgentCharacter);
    advanced->addAction(QStringLiteral("アンロード(&U)"), m_controller, &AgentController::UnloadAgentCharacter);
    m_languageMenu = m_trayMenu->addMenu(QStringLiteral("言語(&L)"));
    // The language submenu is rebuilt each time the tray menu opens, so its check marks follow the
    // controller's current choice.
    connect(m_trayMenu, &QMenu::aboutToShow, this, &CAgentDlg::FillLanguageMenu);
    m_trayMenu->addAction(QStringLiteral("キャラクタオプションの詳細設定(&P)..."), this, &CAgentDlg::OnSpeechOutputPage);
    m_trayMenu->addAction(QStringLiteral("キャラクタの変更(&C)..."), this, &CAgentDlg::OnChangeCharacter);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("発音テスト画面を開く(&S)..."), this, &CAgentDlg::OnShowTestWindow);
    m_trayMenu->addAction(QStringLiteral("ZelAgent のバージョン情報(&V)..."), this, &CAgentDlg::OnAbout);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("終了(&X)"), this, &CAgentDlg::OnExit);
    FillLanguageMenu();
}

void CAgentDlg::FillLanguageMenu()
{
    m_languageMenu->clear();
    const QList<AgentController::LanguageMenuEntry> entries = m_controller->LanguageMenuEntries();
    for (int i = 0; i < entries.size(); ++i) {
        // The index is captured by value, so each action chooses its own entry.
        QAction *action = m_languageMenu->addAction(entries.at(i).text, this, [this, i] { m_controller->ChooseLanguage(i); });
        action->setCheckable(true);
        action->setChecked(entries.at(i).checked);
        // The data is the command number counted from kFirstLanguageCommand: the third entry holds
        // kFirstLanguageCommand + 2.
        action->setData(AgentController::kFirstLanguageCommand + i);
    }
}

void CAgentDlg::UpdateTrayTip()
{
    m_tray->setToolTip(m_controller->TrayTip());
}

QString CAgentDlg::TestText() const
{
    return m_testText->text();
}

void CAgentDlg::ShowMessage(const QString &text)
{
    QMessageBox::information(this, kTitle, text, QMessageBox::Ok);
}

void CAgentDlg::BringToFront()
{
    // A hidden test window stays hidden; only a visible one is raised.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void CAgentDlg::CloseProgram()
{
    hide();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void CAgentDlg::OnExit()
{
    CloseProgram();
}

void CAgentDlg::OnShowTestWindow()
{
    // Opened from the tray, the hidden test window is shown, raised and given focus.
    show();
    raise();
    activateWindow();
}

void CAgentDlg::OnAbout()
{
    CAgentAboutDlg about(this);
    about.exec();
}

void CAgentDlg::OnSpeechOutputPage()
{
    m_character->ShowPropertySheet(AgentPropertySheet::kSpeechOutputPage);
}

void CAgentDlg::OnChangeCharacter()
{
    m_character->ShowDefaultCharacterProperties();
}

void CAgentDlg::OnSpeak()
{
    // With no character loaded nothing is spoken, and the controller's load-first message is shown
    // instead.
    if (!m_controller->IsLoaded()) {
        ShowMessage(AgentController::LoadFirstMessage());
        return;
    }
    m_controller->SpeakText(m_testText->text());
}

void CAgentDlg::done(int result)
{
    // Enter and Esc in the test window end the dialog, and with it the program.
    QDialog::done(result);
    CloseProgram();
}

void CAgentDlg::closeEvent(QCloseEvent *event)
{
    // The title bar's close button only puts the test window away.
    event->ignore();
    hide();
}

void CAgentDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Minimizing hides the window instead; the minimized flag is cleared from a zero-delay timer,
    // after this change has been handled, so the next show brings the window back in its normal
    // state.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
}
