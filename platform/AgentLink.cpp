/*
 * Finds, starts and talks to the speech agent. Every request first looks up the receiver by name
 * and is sent only if that lookup finds one, as a copy-data message carrying the request code and
 * text. EnsureAgentRunning starts the program only when the lookup fails, then waits in a local
 * event loop until the receiver appears or the tries run out.
 */
#include "platform/AgentLink.h"

#include "platform/CopyDataClient.h"
#include "platform/RuntimeDir.h"
#include "platform/StartProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

const QString AgentLink::kReceiverName = QStringLiteral("ZelAgentSpeaker");

AgentLink::AgentLink(QString agentProgram)
    : agentProgram_(std::move(agentProgram))
{
}

QString AgentLink::DefaultAgentProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ZelAgent");
}

QString AgentLink::FindAgentWindow() const
{
    return FindCopyDataReceiver(kReceiverName);
}

bool AgentLink::StartAgent() const
{
    // The agent starts with its own folder as its working directory.
    return StartProcess(agentProgram_, {}, QFileInfo(agentProgram_).absolutePath());
}

bool AgentLink::EnsureAgentRunning() const
{
    if (!FindAgentWindow().isEmpty())
        return true;
    // If starting fails, there is no wait.
    return StartAgent() && WaitForAgent();
}

bool AgentLink::WaitForAgent() const
{
    QEventLoop loop;
    bool found = false;
    int tries = 0;
    auto look = [&] {
        if (!FindAgentWindow().isEmpty()) {
            found = true;
            loop.quit();
        }
    };
    QTimer tick;
    tick.setInterval(kTryIntervalMs);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        look();
        // Only timer ticks count as tries, so the wait ends after about kFindTries ×
        // kTryIntervalMs = 10 × 100 = 1000 ms. Watcher wake-ups can only end it sooner.
        if (!found && ++tries >= kFindTries)
            loop.quit();
    });
    // The socket appearing in the runtime folder is news worth a look between the ticks.
    QFileSystemWatcher watcher;
    const QString folder = RuntimeDir::Path();
    // With no runtime folder, there is no watcher, and the loop relies on the timer alone.
    if (!folder.isEmpty())
        watcher.addPath(folder);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, look);
    tick.start();
    loop.exec();
    return found;
}

bool AgentLink::Send(Request code, const QString &text) const
{
    const QString target = FindAgentWindow();
    // With no receiver, SendCopyData is never called and the request returns false.
    return !target.isEmpty() && SendCopyData(target, code, text);
}

bool AgentLink::SendSpeak(const QString &text) const
{
    return Send(Speak, text);
}

bool AgentLink::SendShow() const
{
    return Send(Show);
}

bool AgentLink::SendClose() const
{
    return Send(Close);
}

bool AgentLink::SendPitch(int pitch) const
{
    return Send(Pitch, QString::number(pitch));
}

bool AgentLink::SendLanguage(const QString &languageMode) const
{
    return Send(Language, languageMode);
}
