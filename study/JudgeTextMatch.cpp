/*
 * Trims typed answers of spaces and tabs and judges partial answers, either a beginning or any
 * part, under one shared length rule and a chosen case rule.
 */
#include "study/JudgeTextMatch.h"

namespace {

bool IsSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

Qt::CaseSensitivity CaseRule(bool ignoreCase)
{
    return ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// The length rules both partial matches share; true when they leave the typed text in play.
bool LengthAllowsPart(const QString &answer, const QString &typed, int minLength)
{
    return typed.size() >= minLength && typed.size() <= answer.size();
}

} // namespace

// Only spaces and tabs go, not newlines or other whitespace that QString::trimmed would remove: "
// \tcat " gives "cat", and all blanks give an empty string.
QString TrimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && IsSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool HeadMatch(const QString &answer, const QString &typed, int minLength, bool ignoreCase)
{
    // With minLength 2, answer "a" needs "a" typed whole, while answer "apple" takes "ap" but
    // neither "a" nor "apples".
    if (answer.size() < minLength)
        return QString::compare(answer, typed, CaseRule(ignoreCase)) == 0;
    return LengthAllowsPart(answer, typed, minLength) && answer.startsWith(typed, CaseRule(ignoreCase));
}

bool SubMatch(const QString &answer, const QString &typed, int minLength, bool ignoreCase)
{
    if (answer.size() < minLength)
        return QString::compare(answer, typed, CaseRule(ignoreCase)) == 0;
    return LengthAllowsPart(answer, typed, minLength) && answer.contains(typed, CaseRule(ignoreCase));
}
