#pragma once

#include <QString>
#include <QtGlobal>

// The study program's side of the speech agent ZelAgent: finding its request socket,
// starting the program, and the requests the study program sends. A missing agent is
// skipped silently: every request then returns false and nothing else happens.
class AgentLink
{
public:
    // The name under which the agent receives requests.
    static const QString kReceiverName;
    static constexpr int kFindTries = 10;
    static constexpr int kTryIntervalMs = 100;

    enum Request : quint32 {
        Speak = 0,
        Show = 3,
        Close = 7,
        Pitch = 100,
        Language = 102,
    };

    // agentProgram: the absolute path of the agent, by default ZelAgent in this program's
    // folder.
    explicit AgentLink(QString agentProgram = DefaultAgentProgram());

    static QString DefaultAgentProgram();

    // The running agent's socket, or an empty text when none answers.
    QString FindAgentWindow() const;
    // Starts the agent in its own folder without waiting for it; false when it could not be
    // started.
    bool StartAgent() const;
    // True when the agent runs or, once started, answers within ten tries 100 ms apart.
    // The event loop runs while it waits.
    bool EnsureAgentRunning() const;

    bool SendSpeak(const QString &text) const;
    bool SendShow() const;
    bool SendClose() const;
    bool SendPitch(int pitch) const;
    // languageMode: the language id in hexadecimal and the speech-engine mode, "409,<mode>".
    bool SendLanguage(const QString &languageMode) const;

private:
    bool Send(Request code, const QString &text = QString()) const;
    bool WaitForAgent() const;

    QString agentProgram_;
};
