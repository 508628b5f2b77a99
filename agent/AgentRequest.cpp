#include "agent/AgentRequest.h"

#include <climits>

AgentRequest AgentRequest::FromMessage(const CopyDataMessage &message)
{
    // Codes travel as unsigned words; an unknown one stays unknown rather than wrapping onto
    // a known code.
    const int code = message.code > quint32(INT_MAX) ? -1 : int(message.code);
    return AgentRequest { code, message.HasData(), message.text };
}
