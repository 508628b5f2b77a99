#pragma once

#include <QString>

// What the agent's logic needs of its main window.
class AgentView
{
public:
    virtual ~AgentView() = default;

    // A modal message with the program title and an OK button.
    virtual void ShowMessage(const QString &text) = 0;
    virtual void BringToFront() = 0;
    // Ends the program once the current event has been handled.
    virtual void CloseProgram() = 0;
};
