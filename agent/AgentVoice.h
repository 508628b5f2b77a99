#pragma once

#include "platform/SpeechEngine.h"

#include <QObject>
#include <QString>

#include <optional>

// The character's voice: the speech engine with the agent's own scales and tags. Pitch and
// volume run 0 to 300 with 100 as normal, and a text may begin with "\pit=N\" and "\vol=N\"
// tags that set them for that text; the tags are never spoken. A voice is chosen by
// language id and mode id, where a mode id that names no voice (a Windows engine id from a
// file made there) leaves the language's voice in use.
class AgentVoice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNormalPitch = 100;
    static constexpr int kNormalVolume = 100;

    struct TaggedText
    {
        std::optional<int> pitch;
        std::optional<int> volume;
        QString text;
    };

    static TaggedText SplitTags(const QString &text);
    static int EnginePitch(int agentPitch);
    static int EngineVolume(int agentVolume);

    explicit AgentVoice(QObject *parent = nullptr);

    SpeechEngine &Engine() { return m_engine; }

    void SetDefaultPitch(int agentPitch) { m_defaultPitch = agentPitch; }
    int DefaultPitch() const { return m_defaultPitch; }

    // Chooses the language's voice when the language has one. False only when speech is
    // unavailable; a language without a voice is refused by SetTtsModeId if the mode id
    // names none either.
    bool SetLanguageId(int langId);
    bool SetTtsModeId(const QString &modeId);
    // The identifier of the voice in use.
    QString TtsModeId() const { return m_engine.Voice(); }

    bool Speak(const QString &taggedText);
    void Stop() { m_engine.Stop(); }
    bool IsSpeaking() const { return m_engine.IsSpeaking(); }

signals:
    void SpeakingFinished();

private:
    SpeechEngine m_engine;
    int m_defaultPitch = kNormalPitch;
    QString m_languageVoice;
};
