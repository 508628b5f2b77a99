/*
 * Holds the fixed list of shipped characters, built once on first use, and looks characters up by
 * id.
 */
#include "agent/AgentCharacterCatalog.h"

const QList<AgentCharacterInfo> &AgentCharacterCatalog::Characters()
{
    static const QList<AgentCharacterInfo> characters {
        { QStringLiteral("zelvo"), QStringLiteral("カメのゼルボ"), QStringLiteral(":/agent/turtle.png"), 100,
          QStringLiteral("gmw/en-US") },
        { QStringLiteral("hoo"), QStringLiteral("フクロウのホー"), QStringLiteral(":/agent/owl.png"), 130,
          QStringLiteral("gmw/en") },
    };
    return characters;
}

const AgentCharacterInfo &AgentCharacterCatalog::Find(const QString &id)
{
    for (const AgentCharacterInfo &character : Characters()) {
        if (character.id == id)
            return character;
    }
    // An unknown or empty id gets the first character, so callers always receive a valid
    // reference.
    return Characters().first();
}
