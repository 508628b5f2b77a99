#pragma once

#include "agent/AgentRequest.h"
#include "platform/AgentLangMode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QTimer>

#include <deque>

class AgentCharacterControl;
class AgentView;

// The speech agent's logic: the queue of requests carried out one per timer tick, and the
// operations on the character (load, unload, speak with pitch and volume, language).
class AgentController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    static constexpr int kNotSet = -1;
    static constexpr int kMaxTipLength = 63;
    static constexpr int kFirstLanguageCommand = 2000;
    // A sender that floods the agent must neither grow it without bound nor keep the learner's
    // own requests waiting for minutes: beyond these the new request is dropped.
    static constexpr int kMaxPendingRequests = 64;
    static constexpr qsizetype kMaxPendingBytes = 512 * 1024;

    struct LanguageMenuEntry
    {
        QString text;
        bool checked = false;
    };

    AgentController(AgentCharacterControl &control, AgentView &view, QObject *parent = nullptr);

    // Queues a request; the tick timer runs while requests wait. Close is carried out at once
    // (what still waits is dropped with the program). While the queue is full a new request
    // is dropped, false, unless it takes the character away (hide, unload), which is always
    // queued.
    bool Enqueue(const AgentRequest &request);
    int PendingRequests() const { return int(m_requests.size()); }
    qsizetype PendingBytes() const { return m_pendingBytes; }
    bool IsTicking() const { return m_timer.isActive(); }
    // Carries out one request; unknown codes are ignored.
    void ExecuteAgentRequest(const AgentRequest &request);

    void LoadAgentCharacter();
    void UnloadAgentCharacter();
    bool SpeakText(const QString &text);
    bool SetAgentLanguage(const QString &ttsModeId, int langId);
    // Language entry index of the menu (command kFirstLanguageCommand + index).
    bool ChooseLanguage(int index);
    // The character's command event.
    void OnAgentCommand(const QString &name);

    // The text given to the character: the pitch and volume tags that are set, then the text.
    QString SpeechText(const QString &text) const;

    bool IsLoaded() const { return m_loaded; }
    QString TtsModeId() const { return m_ttsModeId; }
    int Pitch() const { return m_pitch; }
    int Volume() const { return m_volume; }

    void SetLanguages(const QList<AgentLangMode> &languages) { m_languages = languages; }
    const QList<AgentLangMode> &Languages() const { return m_languages; }
    QList<LanguageMenuEntry> LanguageMenuEntries() const;
    QString TrayTip() const;

    static QString LoadFirstMessage();
    static QString EngineRefusedMessage();

signals:
    void RequestExecuted(int code);
    // Loaded state, pitch, volume or mode id changed.
    void StateChanged();

private:
    void OnTick();
    bool QueueIsFull(const AgentRequest &request) const;
    static qsizetype RequestBytes(const AgentRequest &request);
    void SetLanguageFromRequest(const QString &text);

    AgentCharacterControl &m_control;
    AgentView &m_view;
    QTimer m_timer;
    std::deque<AgentRequest> m_requests;
    qsizetype m_pendingBytes = 0;
    bool m_loaded = false;
    QString m_ttsModeId;
    int m_pitch = kNotSet;
    int m_volume = kNotSet;
    QList<AgentLangMode> m_languages;
};
