/*
 * Runs the agent's requests in order, one per 100 ms timer tick, against an AgentCharacterControl.
 * It reports to the user through AgentView. Enqueue limits the queue by request count and by text
 * bytes, and the timer runs only while requests wait. ExecuteAgentRequest sends each request code
 * to load, unload, show, hide, speak, dialogs or language changes. The loaded flag, mode id, pitch
 * and volume are kept here and announced through StateChanged. Pitch and volume go into the spoken
 * text as leading tags.
 */
#include "agent/AgentController.h"

#include "platform/LeadingNumber.h"

#include "agent/AgentCharacterControl.h"
#include "agent/AgentView.h"
#include "platform/Trace.h"

#include <limits>

namespace {

// The single command installed in the character's menu on load; OnAgentCommand answers it by
// opening the property sheet.
const QString kDefaultCommandName = QStringLiteral("ACO");
const QString kDefaultCommandCaption = QStringLiteral("Advanced Character Options");
const QString kPropertiesCommandName = QStringLiteral("Properties");
// This title must match the speech output tab title of AgentPropertySheet, or SelectPage finds no
// tab and the sheet keeps its last page.
const QString kSpeechOutputPage = QStringLiteral("音声出力");

} // namespace

AgentController::AgentController(AgentCharacterControl &control, AgentView &view, QObject *parent)
    : QObject(parent)
    , m_control(control)
    , m_view(view)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &AgentController::OnTick);
}

QString AgentController::LoadFirstMessage()
{
    return QStringLiteral("ロードして！");
}

QString AgentController::EngineRefusedMessage()
{
    return QStringLiteral("音声エンジンを変更できませんでした。\n\n"
                          "・選んだ言語用の音声エンジンが正しくインストールされているかどうか確認してください。");
}

bool AgentController::Enqueue(const AgentRequest &request)
{
    // Close skips the limits and the queue, drops everything still waiting and stops the timer
    // before the program is closed.
    if (request.code == AgentRequest::Close) {
        m_requests.clear();
        m_pendingBytes = 0;
        m_timer.stop();
        ExecuteAgentRequest(request);
        return true;
    }
    const bool takesCharacterAway = request.code == AgentRequest::Hide || request.code == AgentRequest::Unload;
    // Hide and Unload are queued even when the queue is full, so a flood of speech cannot keep the
    // character on screen.
    if (!takesCharacterAway && QueueIsFull(request)) {
        TraceErrorPrintf("AgentController::Enqueue() : queue full, request %d dropped\n", request.code);
        return false;
    }
    const bool wasEmpty = m_requests.empty();
    m_requests.push_back(request);
    m_pendingBytes += RequestBytes(request);
    // The timer starts only on the change from empty to non-empty; a running timer keeps its
    // rhythm.
    if (wasEmpty)
        m_timer.start();
    return true;
}

bool AgentController::QueueIsFull(const AgentRequest &request) const
{
    // Both limits are checked, for example with 524000 bytes pending and a new 1000-character text
    // (2000 bytes): 526000 is more than 524288, so the request is dropped.
    return int(m_requests.size()) >= kMaxPendingRequests || m_pendingBytes + RequestBytes(request) > kMaxPendingBytes;
}

qsizetype AgentController::RequestBytes(const AgentRequest &request)
{
    // Only the text counts, at the size of a QChar per character; requests without text cost
    // nothing.
    return request.text.size() * qsizetype(sizeof(QChar));
}

void AgentController::OnTick()
{
    if (m_requests.empty()) {
        m_timer.stop();
        return;
    }
    // The request is removed and its bytes subtracted before it runs. A nested event loop, such as
    // the modal chooser, can fire the timer again; it then takes the next request, not this one.
    const AgentRequest request = m_requests.front();
    m_requests.pop_front();
    m_pendingBytes -= RequestBytes(request);
    if (m_requests.empty())
        m_timer.stop();
    ExecuteAgentRequest(request);
}

void AgentController::ExecuteAgentRequest(const AgentRequest &request)
{
    switch (request.code) {
    case AgentRequest::Speak:
        // Speech is dropped while no character is loaded; a hidden character is shown before it
        // speaks.
        if (m_loaded) {
            if (!m_control.IsVisible())
                m_control.Show();
            SpeakText(request.text);
        }
        break;
    case AgentRequest::Load:
        LoadAgentCharacter();
        break;
    case AgentRequest::Unload:
        UnloadAgentCharacter();
        break;
    case AgentRequest::Show:
        // Show loads the character first when needed; LoadAgentCharacter returns at once if it is
        // already loaded.
        LoadAgentCharacter();
        if (m_loaded)
            m_control.Show();
        break;
    case AgentRequest::Hide:
        if (m_loaded)
            m_control.Hide();
        break;
    case AgentRequest::ChooseCharacter:
        m_control.ShowDefaultCharacterProperties();
        break;
    case AgentRequest::SpeechPage:
        m_control.ShowPropertySheet(kSpeechOutputPage);
        break;
    case AgentRequest::Close:
        m_view.CloseProgram();
        break;
    case AgentRequest::Pitch:
        // Pitch and volume requests without data are ignored; with data, the value is parsed with
        // LeadingInt and used for all later speech.
        if (request.hasData) {
            m_pitch = LeadingInt(request.text);
            emit StateChanged();
        }
        break;
    case AgentRequest::Volume:
        if (request.hasData) {
            m_volume = LeadingInt(request.text);
            emit StateChanged();
        }
        break;
    case AgentRequest::Language:
        if (request.hasData)
            SetLanguageFromRequest(request.text);
        break;
    default:
        break;
    }
    // This is emitted for every code, unknown ones and Close included.
    emit RequestExecuted(request.code);
}

void AgentController::SetLanguageFromRequest(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const std::optional<int> langId = AgentLangMode::ParseHex(text);
    // The text must hold a hex language id and a comma with at least one character before it. For
    // example, in "409,voice" the comma is at 3, so the mode id is "voice"; a missing comma (-1)
    // or a leading comma (0) is rejected.
    if (!langId || comma < 1)
        return;
    SetAgentLanguage(text.mid(comma + 1), *langId);
}

void AgentController::LoadAgentCharacter()
{
    // Loading again is a no-op. On failure the state stays unloaded and no signal is emitted.
    if (m_loaded)
        return;
    if (!m_control.Load()) {
        TraceErrorPrintf("CAgentDlg::LoadAgentCharacter() : the character could not be loaded\n");
        return;
    }
    m_control.Show();
    // Every load replaces the character's menu commands with the single default command.
    m_control.SetCommands({ AgentCommand { kDefaultCommandName, kDefaultCommandCaption } });
    m_loaded = true;
    m_ttsModeId = m_control.TtsModeId();
    // A pitch already set by a request is kept; only an unset pitch takes the character's own.
    if (m_pitch == kNotSet)
        m_pitch = m_control.Pitch();
    emit StateChanged();
}

void AgentController::UnloadAgentCharacter()
{
    if (!m_loaded)
        return;
    m_control.Unload();
    m_loaded = false;
    m_ttsModeId.clear();
    emit StateChanged();
}

QString AgentController::SpeechText(const QString &text) const
{
    QString prefix;
    // Only values that are set are added, for example pitch 120 with volume unset gives
    // "\pit=120\hello".
    if (m_pitch != kNotSet)
        prefix += QStringLiteral("\\pit=%1\\").arg(m_pitch);
    if (m_volume != kNotSet)
        prefix += QStringLiteral("\\vol=%1\\").arg(m_volume);
    return prefix + text;
}

bool AgentController::SpeakText(const QString &text)
{
    if (!m_loaded)
        return false;
    m_control.Speak(SpeechText(text));
    return true;
}

bool AgentController::SetAgentLanguage(const QString &ttsModeId, int langId)
{
    if (!m_loaded) {
        m_view.ShowMessage(LoadFirstMessage());
        return false;
    }
    // The mode id is tried only if the language id is accepted. A refused mode id can still leave
    // the new language set on the character, while m_ttsModeId keeps the old value.
    if (!m_control.SetLanguageId(langId) || !m_control.SetTtsModeId(ttsModeId)) {
        m_view.BringToFront();
        m_view.ShowMessage(EngineRefusedMessage());
        return false;
    }
    m_ttsModeId = ttsModeId;
    emit StateChanged();
    return true;
}

bool AgentController::ChooseLanguage(int index)
{
    if (index < 0 || index >= m_languages.size())
        return false;
    const AgentLangMode &mode = m_languages.at(index);
    return SetAgentLanguage(mode.ttsModeId, mode.langId);
}

void AgentController::OnAgentCommand(const QString &name)
{
    // Both commands open the sheet on the page it last showed. Properties also stops the character
    // and moves its top-left corner to the sheet's centre, for example a 400x300 sheet at
    // (100,200) gives (300,350).
    if (name == kDefaultCommandName) {
        m_control.ShowPropertySheet(QString());
    } else if (name == kPropertiesCommandName) {
        m_control.ShowPropertySheet(QString());
        m_control.Stop();
        const QRect sheet = m_control.PropertySheetGeometry();
        m_control.MoveTo(QPoint(sheet.left() + sheet.width() / 2, sheet.top() + sheet.height() / 2));
    }
}

QList<AgentController::LanguageMenuEntry> AgentController::LanguageMenuEntries() const
{
    QList<LanguageMenuEntry> entries;
    for (const AgentLangMode &mode : m_languages) {
        QString text = mode.name;
        // Ampersands are doubled so that the menu shows them instead of treating them as
        // mnemonics.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The mode ids are compared case-insensitively. Nothing is checked while unloaded, because
        // the mode id is cleared then.
        const bool checked = !m_ttsModeId.isEmpty() && mode.ttsModeId.compare(m_ttsModeId, Qt::CaseInsensitive) == 0;
        entries.append(LanguageMenuEntry { text, checked });
    }
    return entries;
}

QString AgentController::TrayTip() const
{
    // An unset value appears as -1; the text is cut to kMaxTipLength characters.
    return QStringLiteral("ZelAgent (pit=%1,vol=%2)").arg(m_pitch).arg(m_volume).left(kMaxTipLength);
}
