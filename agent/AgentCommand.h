#pragma once

#include <QString>

// A command the character offers in its own menu; choosing it raises the command event
// with its name.
struct AgentCommand
{
    QString name;
    QString caption;
};
