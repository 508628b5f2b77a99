/*
 * Puts the speaking character on screen as a frameless window that shows its picture. It
 * implements AgentCharacterControl for the controller. Load takes the character named in the
 * preferences file, and TakeCharacter sets the picture, the window size and the voice. Speak sends
 * the text to AgentVoice and shows the text in the balloon. The balloon is hidden when the voice
 * finishes or, if there is no sound, when a reading-time timer fires. The balloon is created here
 * and deleted in the destructor. The property sheet is created lazily, and its changes are applied
 * and saved at once.
 */
#include "agent/AgentCharacterWindow.h"

#include "agent/AgentBalloonWindow.h"
#include "agent/AgentCharacterChooser.h"
#include "agent/AgentPropertySheet.h"
#include "platform/Trace.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// The menu emits this name for its properties entry; it equals the name
// AgentController::OnAgentCommand compares against.
const QString AgentCharacterWindow::kPropertiesCommand = QStringLiteral("Properties");

namespace {

constexpr int kScreenMargin = 24;
// Without sound the balloon still has to go away: about as long as reading it takes.
constexpr int kSilentBalloonMsPerCharacter = 80;
// With no sound, 10 characters give 800 ms, raised to this minimum of 2000 ms; 50 characters give
// 4000 ms.
constexpr int kSilentBalloonMinMs = 2000;

} // namespace

AgentCharacterWindow::AgentCharacterWindow(const QString &preferencesPath, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_preferencesPath(preferencesPath)
    , m_preferences(AgentPreferences::Load(preferencesPath))
    , m_balloon(new AgentBalloonWindow)
{
    setWindowTitle(QStringLiteral("ZelAgent"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_silentBalloonTimer.setSingleShot(true);
    connect(&m_silentBalloonTimer, &QTimer::timeout, this, &AgentCharacterWindow::HideBalloon);
    connect(&m_voice, &AgentVoice::SpeakingFinished, this, &AgentCharacterWindow::HideBalloon);
    // m_balloon already exists at this point, so the HideBalloon call inside ApplyPreferences is
    // safe.
    ApplyPreferences(m_preferences);
}

AgentCharacterWindow::~AgentCharacterWindow()
{
    // The balloon has no parent widget, so it is deleted here. m_sheet is a QPointer and is null
    // if the sheet was never created.
    delete m_balloon;
    delete m_sheet;
}

void AgentCharacterWindow::ApplyPreferences(const AgentPreferences &preferences)
{
    // Only balloon and rate are taken. The sheet publishes the copy of the preferences it was
    // built with, so copying the whole struct would undo a character chosen later in the chooser.
    m_preferences.balloon = preferences.balloon;
    m_preferences.rate = preferences.rate;
    m_voice.Engine().SetRate(preferences.rate);
    if (!preferences.balloon)
        HideBalloon();
}

void AgentCharacterWindow::TakeCharacter(const AgentCharacterInfo &character)
{
    m_character = character;
    m_picture = QPixmap(character.imagePath);
    // The window takes exactly the picture's size; the translucent background shows through the
    // picture's transparent parts.
    setFixedSize(m_picture.size());
    m_voice.SetDefaultPitch(character.pitch);
    m_voice.SetTtsModeId(character.voice);
    update();
}

bool AgentCharacterWindow::Load()
{
    const AgentCharacterInfo &character = AgentCharacterCatalog::Find(m_preferences.characterId);
    // The picture is checked before anything changes, so a failed load leaves the current
    // character and state as they were.
    if (QPixmap(character.imagePath).isNull()) {
        TraceErrorPrintf("AgentCharacterWindow: the picture %s is missing\n", qPrintable(character.imagePath));
        return false;
    }
    TakeCharacter(character);
    // The window is placed only on the first successful load, so unloading and loading again keeps
    // it where the user dragged it.
    if (!m_placed)
        PlaceAtStart();
    m_loaded = true;
    return true;
}

void AgentCharacterWindow::PlaceAtStart()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    move(available.right() - width() - kScreenMargin, available.bottom() - height() - kScreenMargin);
    m_placed = true;
}

void AgentCharacterWindow::Unload()
{
    // m_placed is not reset, so a later Load keeps the current position.
    Stop();
    hide();
    m_commands.clear();
    m_loaded = false;
}

bool AgentCharacterWindow::IsVisible() const
{
    return isVisible();
}

void AgentCharacterWindow::Show()
{
    // Show is ignored until a character is loaded, so an empty window never appears.
    if (!m_loaded)
        return;
    show();
    raise();
}

void AgentCharacterWindow::Hide()
{
    HideBalloon();
    hide();
}

void AgentCharacterWindow::MoveTo(const QPoint &topLeft)
{
    move(topLeft);
}

void AgentCharacterWindow::Stop()
{
    m_voice.Stop();
    HideBalloon();
}

void AgentCharacterWindow::Speak(const QString &text)
{
    if (!m_loaded)
        return;
    const bool speaking = m_voice.Speak(text);
    if (!speaking)
        TraceErrorPrintf("AgentCharacterWindow: speech output is not available\n");
    if (!m_preferences.balloon)
        return;
    // The balloon shows the text with its leading pitch and volume tags removed.
    const QString shown = AgentVoice::SplitTags(text).text;
    m_balloon->ShowText(shown, frameGeometry());
    // When sound plays, the voice's SpeakingFinished signal hides the balloon; only silent speech
    // needs the timer.
    if (!speaking)
        m_silentBalloonTimer.start(qMax(kSilentBalloonMinMs, int(shown.size()) * kSilentBalloonMsPerCharacter));
}

void AgentCharacterWindow::HideBalloon()
{
    // The timer is stopped too, so a pending timeout from earlier text cannot hide a balloon shown
    // later.
    m_silentBalloonTimer.stop();
    m_balloon->hide();
}

int AgentCharacterWindow::Pitch() const
{
    // This is the catalog pitch of the character, not the pitch set through the protocol.
    return m_character.pitch;
}

QString AgentCharacterWindow::TtsModeId() const
{
    return m_voice.TtsModeId();
}

bool AgentCharacterWindow::SetLanguageId(int langId)
{
    return m_loaded && m_voice.SetLanguageId(langId);
}

bool AgentCharacterWindow::SetTtsModeId(const QString &modeId)
{
    if (!m_loaded || !m_voice.SetTtsModeId(modeId))
        return false;
    // The open sheet is updated with the mode id the voice reports after the change.
    if (m_sheet)
        m_sheet->SetVoiceName(m_voice.TtsModeId());
    return true;
}

void AgentCharacterWindow::SetCommands(const QList<AgentCommand> &commands)
{
    m_commands = commands;
}

QMenu *AgentCharacterWindow::MakeCommandMenu()
{
    auto *menu = new QMenu(this);
    for (const AgentCommand &command : m_commands) {
        const QString name = command.name;
        // The name is captured by value, so the action still emits the right name after m_commands
        // is replaced.
        menu->addAction(command.caption, this, [this, name] { emit CommandChosen(name); });
    }
    if (!m_commands.isEmpty())
        menu->addSeparator();
    menu->addAction(QStringLiteral("隠す(&H)"), this, &AgentCharacterWindow::Hide);
    menu->addAction(QStringLiteral("プロパティ(&P)"), this, [this] { emit CommandChosen(kPropertiesCommand); });
    return menu;
}

void AgentCharacterWindow::ShowDefaultCharacterProperties()
{
    // The chooser is modal; canceling or having no selection leaves the preferences unchanged.
    AgentCharacterChooser chooser(m_preferences.characterId);
    if (chooser.exec() != QDialog::Accepted || chooser.ChosenId().isEmpty())
        return;
    m_preferences.characterId = chooser.ChosenId();
    // The choice is saved at once, before the character is swapped.
    m_preferences.Save(m_preferencesPath);
    // The loaded character changes at once, where it stands.
    if (m_loaded)
        TakeCharacter(AgentCharacterCatalog::Find(m_preferences.characterId));
}

void AgentCharacterWindow::ShowPropertySheet(const QString &page)
{
    if (!m_sheet) {
        // The sheet has no parent and is built once, with a copy of the preferences as they are
        // now. ApplyPreferences copies only balloon and rate back from it, and then the whole
        // m_preferences is saved.
        m_sheet = new AgentPropertySheet(m_preferences);
        connect(m_sheet, &AgentPropertySheet::PreferencesChanged, this, [this](const AgentPreferences &preferences) {
            ApplyPreferences(preferences);
            m_preferences.Save(m_preferencesPath);
        });
    }
    // The voice name is refreshed on every show, because the mode id may have changed while the
    // sheet was hidden.
    m_sheet->SetVoiceName(m_voice.TtsModeId());
    if (!page.isEmpty())
        m_sheet->SelectPage(page);
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

QRect AgentCharacterWindow::PropertySheetGeometry() const
{
    // Before the sheet exists, this returns an empty rectangle.
    return m_sheet ? m_sheet->frameGeometry() : QRect();
}

void AgentCharacterWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void AgentCharacterWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = MakeCommandMenu();
    // Each right click builds a new menu, which deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void AgentCharacterWindow::mousePressEvent(QMouseEvent *event)
{
    // The offset of the cursor within the frame keeps the same point of the picture under the
    // cursor while dragging.
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void AgentCharacterWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        // A visible balloon is laid out again around the new frame, so it follows the character.
        if (m_balloon->isVisible())
            m_balloon->ShowText(m_balloon->Text(), frameGeometry());
    }
}
