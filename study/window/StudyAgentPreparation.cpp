/*
 * Wraps the link in a callable that does nothing when no agent window is found, and otherwise
 * sends show, language and pitch in that order.
 */
#include "study/window/StudyAgentPreparation.h"

#include "platform/AgentLink.h"

std::function<void(const QString &languageId, int pitch)> StudyAgentPreparation(const AgentLink &agent)
{
    return [&agent](const QString &languageId, int pitch) {
        if (agent.FindAgentWindow().isEmpty())
            return;
        agent.SendShow();
        agent.SendLanguage(languageId);
        agent.SendPitch(pitch);
    };
}
