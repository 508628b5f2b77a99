/*
 * Two line helpers: one trims a final line end, the other splits a comma list while skipping the
 * commas that sit inside bracket or quote pairs.
 */
#include "platform/TextUtils.h"

bool StripNewline(QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.endsWith(u'\n')) {
        text.chop(1);
        if (text.endsWith(u'\r'))
            text.chop(1);
    }
    return true;
}

bool SplitQuotedList(const QString &text, QStringList &out, const QString &pairs)
{
    out.clear();
    if (pairs.size() % 2 != 0)
        return false;
    qsizetype fieldStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype pairIndex = pairs.indexOf(c);
        // Only characters at even places in pairs open a span, so a lone closing one counts as
        // ordinary; with "()" the text "a(b,c),d" jumps to ")" and splits into "a(b,c)" and "d".
        if (pairIndex >= 0 && pairIndex % 2 == 0) {
            const qsizetype close = text.indexOf(pairs.at(pairIndex + 1), i + 1);
            if (close < 0) {
                out.clear();
                return false;
            }
            i = close;
        } else if (c == u',') {
            out.append(text.mid(fieldStart, i - fieldStart));
            fieldStart = i + 1;
        }
    }
    out.append(text.mid(fieldStart));
    return true;
}
