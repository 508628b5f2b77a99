#pragma once

#include <QList>
#include <QString>

// A character shipped with the agent.
struct AgentCharacterInfo
{
    QString id;
    QString name;
    QString imagePath;
    int pitch = 100;    // the agent's scale: 100 is normal
    QString voice;      // the speech engine's voice the character speaks with at load
};

// The characters the user can choose as the default character.
class AgentCharacterCatalog
{
public:
    static const QList<AgentCharacterInfo> &Characters();
    // The character of that id; the first one for an unknown id.
    static const AgentCharacterInfo &Find(const QString &id);
};
