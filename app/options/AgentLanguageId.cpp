#include "app/options/AgentLanguageId.h"

#include <QRegularExpression>

std::optional<AgentLanguageId> AgentLanguageId::Parse(const QString &text)
{
    // Example: "409,gmw/en-US" splits into "409", read as hexadecimal, and "gmw/en-US".
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const std::optional<int> langId = AgentLangMode::ParseHex(QStringView(text).left(comma));
    // "%s" reads up to the first blank.
    const QString mode = text.mid(comma + 1).section(QRegularExpression(QStringLiteral("\\s")), 0, 0,
                                                     QString::SectionSkipEmpty);
    if (!langId || mode.isEmpty() || mode.size() > kMaxModeLength)
        return std::nullopt;
    return AgentLanguageId{*langId, mode};
}

QString AgentLanguageId::Format(const AgentLangMode &mode)
{
    // Lowercase hexadecimal. Parse reads it back to the same pair when the mode id has no blank
    // and is 127 characters or fewer.
    return QString::number(mode.langId, 16) + u',' + mode.ttsModeId;
}

int AgentLanguageId::FindIn(const QList<AgentLangMode> &modes, const QString &text)
{
    const std::optional<AgentLanguageId> id = Parse(text);
    if (!id)
        return -1;
    // The first match wins when several entries share both ids.
    for (int i = 0; i < modes.size(); ++i) {
        if (modes.at(i).langId == id->langId && modes.at(i).ttsModeId == id->modeId)
            return i;
    }
    return -1;
}
