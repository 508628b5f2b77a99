#pragma once

#include <QString>

// What the user sets in the character's own windows (the chooser and the property sheet):
// kept between runs in one small file of the agent, apart from the study program's settings.
// The protocol's pitch, volume and language are not kept; they last as long as the process.
struct AgentPreferences
{
    QString characterId;
    int rate = 175;
    bool balloon = true;

    // $XDG_CONFIG_HOME/Orvane Labs/ZelAgent.ini, in the format of every ini file of the system
    static QString DefaultPath();
    // Missing or unreadable values keep their defaults.
    static AgentPreferences Load(const QString &path);
    bool Save(const QString &path) const;
};
