#pragma once

#include "platform/AgentLangMode.h"

#include <QList>
#include <QString>

#include <optional>

// The option "agent-language-id": the language id in hexadecimal, a comma and the
// speech-engine mode id ("409,gmw/en-US").
struct AgentLanguageId
{
    static constexpr int kMaxModeLength = 127;

    int langId = 0;
    QString modeId;

    // Both parts, or none: a text without a comma, without a hexadecimal id before it, or
    // with a mode id longer than kMaxModeLength reads as nothing.
    static std::optional<AgentLanguageId> Parse(const QString &text);
    // "%x,%s".
    static QString Format(const AgentLangMode &mode);
    // The first entry whose language id and mode id equal the option's; -1 for none.
    static int FindIn(const QList<AgentLangMode> &modes, const QString &text);
};
